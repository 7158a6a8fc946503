#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"

#include "support/ChildProcess.h"
#include "support/LoadedHistory.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tidora;

namespace {

constexpr int kTargets = 60; // three to a chunk
constexpr int kDiesAfter = 26;

QString target(const test::TestHome& home, int i)
{
    return home.path(QStringLiteral("Library/Caches/com.example/f%1").arg(i));
}

// The real Trash, until the process is killed right after one of its moves, before the run could
// record it: what kill -9 or a power cut does at the worst moment.
class DyingTrash final : public LinuxTrash {
public:
    TrashMove put(const QString& path) const override
    {
        const TrashMove m = LinuxTrash::put(path);
        if (m.ok() && ++m_moves == kDiesAfter)
            ::kill(::getpid(), SIGKILL);
        return m;
    }

private:
    mutable std::atomic<int> m_moves{0};
};

int cleanThenDie(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    AppModel model;
    test::loaded(model.history());
    CleanRequest request;
    for (int i = 0; i < kTargets; ++i)
        request.targets << CleanTarget{target(home, i), 4096, std::nullopt, std::nullopt, std::nullopt};
    request.historyTitle = QStringLiteral("Caches");
    const DyingTrash trash;
    CleanRun::Environment env;
    env.trash = &trash;
    auto run = std::make_shared<CleanRun>(request, &model, env);
    QCoro::waitFor(run->run());
    return 3; // never reached
}
const test::ChildRegistration dies("clean-then-die", &cleanThenDie);

} // namespace

// Killed in the middle of a clean-up, between a move and its history write: at the next start every
// item that left its place is in the history, and undo brings every one of them back.
TEST(CleanCrash, EveryMovedItemIsRestorableAfterAKill)
{
    test::TestHome home;
    for (int i = 0; i < kTargets; ++i)
        home.file(QStringLiteral("Library/Caches/com.example/f%1").arg(i), QByteArray::number(i));
    QString errors;
    ASSERT_EQ(test::runChild("clean-then-die", {home.root()}, false, &errors), -1) << errors.toStdString();

    int gone = 0;
    for (int i = 0; i < kTargets; ++i)
        gone += QFileInfo::exists(target(home, i)) ? 0 : 1;
    EXPECT_EQ(gone, kDiesAfter);

    HistoryStore history;
    test::loaded(history);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().files.size(), kDiesAfter) << "every moved item is recorded";
    EXPECT_EQ(QCoro::waitFor(history.restore(history.entries().first().id)), 0);
    for (int i = 0; i < kTargets; ++i) {
        QFile f(target(home, i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(f.readAll(), QByteArray::number(i));
    }
}
