#include "core/Trasher.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"

#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// The real Trash with chosen refusals, counting how it is asked.
class ScriptedTrash : public LinuxTrash {
public:
    QMap<QString, int> refuse;      ///< path → errno for put
    QMap<QString, int> failInBatch; ///< path → errno, only during the batch
    QString batchError;             ///< reported by the batch even when it moved things
    mutable std::atomic<int> batches{0};
    mutable std::atomic<int> puts{0};
    mutable QStringList putPaths;

    TrashMove put(const QString& path) const override
    {
        ++puts;
        putPaths << path;
        if (refuse.contains(path))
            return {QString(), refuse.value(path), QStringLiteral("scripted refusal %1").arg(refuse.value(path))};
        return LinuxTrash::put(path);
    }
    TrashBatch recycle(const QStringList& paths) const override
    {
        ++batches;
        TrashBatch batch;
        for (const QString& p : paths) {
            if (failInBatch.contains(p) || refuse.contains(p))
                continue;
            const TrashMove m = LinuxTrash::put(p);
            if (m.ok())
                batch.moved.insert(QDir::cleanPath(p), m.path);
        }
        batch.error = batchError;
        return batch;
    }
};

TrashResult recycle(const QStringList& paths, const Trash& trash)
{
    return QCoro::waitFor(Trasher::recycle(paths, &trash));
}

} // namespace

TEST(Trasher, EmptyInputAsksNobody)
{
    ScriptedTrash trash;
    EXPECT_EQ(recycle({}, trash), TrashResult{});
    EXPECT_EQ(trash.batches, 0);
    EXPECT_EQ(trash.puts, 0);
}

TEST(Trasher, BatchMovesEverythingAndTheFallbackIsNotNeeded)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("Library/Caches/com.example/a"));
    const QString b = home.dir(QStringLiteral("Library/Caches/com.example/b"));
    ScriptedTrash trash;
    trash.batchError = QStringLiteral("partly refused"); // an error alone sends nothing moved to the fallback
    const TrashResult r = recycle({a, b + QLatin1Char('/')}, trash);
    EXPECT_EQ(r.moved.keys(), (QStringList{a, b}));
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_FALSE(r.permissionDenied);
    EXPECT_EQ(trash.puts, 0);
    for (const QString& trashed : r.moved)
        EXPECT_TRUE(trashed.startsWith(LinuxTrash::homeTrash() + QStringLiteral("/files/")));
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST(Trasher, FallbackGivesEachLeftoverItsReason)
{
    test::TestHome home;
    const QString moved = home.file(QStringLiteral("Downloads/moved.zip"));
    const QString late = home.file(QStringLiteral("Downloads/late.zip"));
    const QString refused = home.file(QStringLiteral("Downloads/refused.zip"));
    const QString alsoRefused = home.file(QStringLiteral("Downloads/eperm.zip"));
    const QString broken = home.file(QStringLiteral("Downloads/broken.zip"));
    const QString missing = home.path(QStringLiteral("Downloads/missing.zip"));
    const QString dangling = home.symlink(QStringLiteral("Downloads/dangling"), home.path(QStringLiteral("nowhere")));

    ScriptedTrash trash;
    trash.failInBatch.insert(late, EBUSY);
    trash.failInBatch.insert(dangling, EBUSY);
    trash.refuse.insert(refused, EACCES);
    trash.refuse.insert(alsoRefused, EPERM);
    trash.refuse.insert(broken, EROFS);

    const TrashResult r = recycle({moved, late, refused, alsoRefused, broken, missing, dangling}, trash);
    EXPECT_EQ(r.moved.keys(), (QStringList{dangling, late, moved}));
    EXPECT_TRUE(QFileInfo(r.moved.value(dangling)).isSymLink()) << "the dangling link itself went";
    EXPECT_EQ(r.failures.value(refused), L("macOS가 접근을 막았어요 (권한 필요)"));
    EXPECT_EQ(r.failures.value(alsoRefused), L("macOS가 접근을 막았어요 (권한 필요)"));
    EXPECT_EQ(r.failures.value(broken), QStringLiteral("scripted refusal %1").arg(EROFS))
        << "system words, untranslated";
    EXPECT_EQ(r.failures.value(missing), L("이미 없는 파일이에요"));
    EXPECT_EQ(r.failures.size(), 4);
    EXPECT_TRUE(r.permissionDenied);
    EXPECT_FALSE(trash.putPaths.contains(moved)) << "what the batch moved never reaches the fallback";
    EXPECT_FALSE(trash.putPaths.contains(missing)) << "nothing is asked for a path that is gone";
    EXPECT_TRUE(QFileInfo::exists(refused));
    EXPECT_TRUE(QFileInfo::exists(broken));
}

TEST(Trasher, PermissionDeniedOnlyWhenSomethingWasRefused)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("a"));
    const QString b = home.file(QStringLiteral("b"));
    ScriptedTrash trash;
    trash.failInBatch.insert(a, EBUSY);
    const TrashResult r = recycle({a, b}, trash);
    EXPECT_EQ(r.moved.size(), 2);
    EXPECT_FALSE(r.permissionDenied);
}

TEST(Trasher, KeysAreCleanedPathsSoFormsOfOnePathShareOne)
{
    test::TestHome home;
    const QString dir = home.dir(QStringLiteral("Library/Caches/x"));
    const TrashResult r = QCoro::waitFor(Trasher::recycle({dir + QStringLiteral("/./"), dir}));
    EXPECT_EQ(r.moved.keys(), QStringList{dir});
    EXPECT_TRUE(r.failures.isEmpty()) << "the second form finds its key already moved";
}
