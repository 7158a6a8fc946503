// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"
#include "platform/OwnFile.h"
#include "platform/PackageDatabase.h"

#include "support/ChildProcess.h"
#include "support/Impostors.h"
#include "support/Swapper.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
namespace Impostors = tidora::test::Impostors;

// QSettings opens the settings file and its lock by name, waits on a FIFO, reads a device until
// memory runs out and writes through a link. So whatever stands in the place of either is set aside
// before it opens them, and so is a file too large to be theirs: the settings read and save as on a
// fresh start, nothing waits, and the files the links lead to stay as they were.
TEST(AppPaths, SettingsNeverOpenAnythingButTheirOwnFile)
{
    for (const char* suffix : {"", ".lock"}) {
        for (const Impostors::Case& c : Impostors::all()) {
            SCOPED_TRACE(std::string(c.what) + " as Tidora.conf" + suffix);
            test::TestHome home;
            const QString conf = home.path(QStringLiteral(".config/Tidora/Tidora.conf"));
            const QString target = conf + QLatin1String(suffix);
            c.plant(home, target, AppPaths::kMaxDefaultsBytes + 1);

            QVariant stored;
            const bool finished = Impostors::finishesAlone(
                [&] {
                    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
                    stored = AppPaths::defaults()->value(QStringLiteral("largeText"));
                },
                target);
            if (!finished) {
                ADD_FAILURE() << "waited on it";
                continue;
            }
            EXPECT_EQ(stored, QVariant(true));
            EXPECT_TRUE(QFileInfo(conf).isFile() && !QFileInfo(conf).isSymLink());
            EXPECT_TRUE(Impostors::victimsUntouched(home));
            // Even a regular file past the cap: QSettings and QLockFile would read it whole.
            EXPECT_EQ(
                Impostors::namesStartingWith(QFileInfo(conf).path(), QFileInfo(target).fileName() + ".aside-").size(),
                1);
        }
    }
}

// The settings are the user's alone to read: written private whatever the umask, and ones an older
// version left open to others are closed when first read, and still read.
TEST(AppPaths, SettingsArePrivate)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "left open by an older version" : "new");
        test::TestHome home;
        const QString folder = home.path(QStringLiteral(".config/Tidora"));
        const QString conf = folder + QStringLiteral("/Tidora.conf");
        if (older) {
            home.file(QStringLiteral(".config/Tidora/Tidora.conf"), QByteArray("[General]\nlargeText=true\n"));
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            ::chmod(QFile::encodeName(conf).constData(), 0644);
        }
        const mode_t umask = ::umask(0);
        const QVariant stored = AppPaths::defaults()->value(QStringLiteral("largeText"));
        AppPaths::defaults()->setValue(QStringLiteral("seen"), true);
        ::umask(umask);
        EXPECT_EQ(stored, older ? QVariant(QStringLiteral("true")) : QVariant());
        EXPECT_EQ(test::permissionsOf(folder), 0700U);
        EXPECT_EQ(test::permissionsOf(conf), 0600U);
        EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("seen")), QVariant(QStringLiteral("true")));
    }
}

namespace {

// As the user nobody, with the config and cache folders in a shared sticky folder `args[1]` where
// another user made Tidora's folders first: prints the stored "largeText", then whether the kept
// package list came from the file there, after storing "largeText" anew.
int useFoldersAnotherUserMade(const QStringList& args)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(args.value(1)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(args.value(1)));
    QTextStream out(stdout);
    out << "largeText " << AppPaths::defaults()->value(QStringLiteral("largeText"), false).toBool() << '\n';
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), false);
    int asked = 0;
    PackageDatabaseCache cache(args.value(0), [&asked]() -> std::optional<PackageDatabase> {
        ++asked;
        return PackageDatabase::parse("genuine\t1.0\t1\tii \n");
    });
    const auto db = cache.get(AppPaths::cacheDir() + QStringLiteral("/packages.bin"));
    out << "forged " << bool(db && db->package(QStringLiteral("forged"))) << " asked " << asked << '\n';
    return 0;
}
const test::ChildRegistration foldersAnotherUserMade("use-folders-another-user-made", &useFoldersAnotherUserMade);

} // namespace

// With the config and cache folders in a shared folder where another user made Tidora's folders and
// files first, what they put there is never read (a forged package list would make the user's own
// folders look like leftovers of a removed application) nor written to: it cannot be set aside in a
// sticky folder, so the settings last for the session and the package list is asked for.
TEST(AppPaths, OwnFilesInFoldersAnotherUserMadeAreNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give folders another owner";
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const QString status = home.file(QStringLiteral("status"), QByteArray("Package: genuine\n"));
    const QString shared = home.dir(QStringLiteral("shared"));
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    // Planted by root, as another user: readable by all, so a reader that follows owners alone reads them.
    const QString conf =
        home.file(QStringLiteral("shared/Tidora/Tidora.conf"), QByteArray("[General]\nlargeText=true\n"));
    const QString kept = home.path(QStringLiteral("shared/Tidora/packages.bin"));
    PackageDatabaseCache(status, [] { return PackageDatabase::parse("forged\t6.6.6\t1\tii \n"); }).get(kept);
    ASSERT_TRUE(QFileInfo::exists(kept));
    for (const QString& planted : {conf, kept})
        ::chmod(QFile::encodeName(planted).constData(), 0644);
    ::chmod(QFile::encodeName(QFileInfo(kept).path()).constData(), 0755);
    const QByteArray plantedConf = test::readAll(conf);
    const QByteArray plantedKept = test::readAll(kept);

    const auto child = test::startChild("use-folders-another-user-made", {status, shared}, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(child->readAllStandardOutput()), QStringLiteral("largeText 0\nforged 0 asked 1\n"))
        << child->readAllStandardError().toStdString();
    EXPECT_EQ(test::readAll(conf), plantedConf);
    EXPECT_EQ(test::readAll(kept), plantedKept);
}

// With the cache folder inside a folder another user owns, that user swaps Tidora's cache folder for
// a link of theirs to one of the user's other folders, over and over, while Tidora starts again and
// again. Whatever the timing, the user's other folder keeps its mode and receives nothing: Tidora's
// folder is judged and tightened only through the handle it was opened as, and its files are written
// only into a folder of the user's alone, held open.
TEST(AppPaths, AFolderSwappedInForTheCacheIsNeverChanged)
{
    QString why;
    if (!test::Swapper::available(&why))
        GTEST_SKIP() << why.toStdString();
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const QString publicDir = home.dir(QStringLiteral("Public"));
    ASSERT_EQ(::chmod(QFile::encodeName(publicDir).constData(), 0755), 0);
    const QString cacheHome = home.path(QStringLiteral(".cache"));
    ASSERT_TRUE(OwnFile::makeFolder(AppPaths::cacheDir())) << "the user's cache folder made first";
    ASSERT_EQ(::chown(QFile::encodeName(cacheHome).constData(), 65534, 65534), 0);
    const QString decoy = home.symlink(QStringLiteral(".cache/decoy"), publicDir);
    ASSERT_EQ(::lchown(QFile::encodeName(decoy).constData(), 65534, 65534), 0);

    test::Swapper swapper(AppPaths::cacheDir(), decoy, publicDir);
    ASSERT_TRUE(swapper.running());
    // What each start does with the cache folder: keeps it to read the kept list, makes it when it is
    // missing, and now and then writes a new list (each write waits for the disk, so fewer of them).
    const QString kept = AppPaths::cacheDir() + QStringLiteral("/packages.bin");
    for (int start = 0; start < 10000; ++start) {
        OwnFile::keepFolder(AppPaths::cacheDir());
        if (OwnFile::makeFolder(AppPaths::cacheDir()) && start % 100 == 0)
            OwnFile::write(kept, QByteArray("the user's package list"));
    }
    QString errors;
    EXPECT_GT(swapper.stop(&errors), 0) << errors.toStdString();

    EXPECT_EQ(test::permissionsOf(publicDir), 0755U);
    EXPECT_EQ(QDir(publicDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}
