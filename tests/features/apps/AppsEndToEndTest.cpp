// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "features/AppModel.h"
#include "features/apps/AppRemoval.h"
#include "features/apps/AppScan.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverFinder.h"
#include "features/clean/CleanRun.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxTrash.h"
#include "ui/Motion.h"

#include "support/ManualTicks.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

// A bundle whose executable is a copy of sh, started with `script`; killed on the way out if it
// still runs (it is this test's own process).
struct RunningBundle {
    QString bundle;
    QProcess process;

    RunningBundle(test::TestHome& home, const QString& name, const QString& bid, const QString& script)
    {
        bundle = home.app(QStringLiteral("Applications/") + name + QStringLiteral(".app"), bid, name);
        const QString exe = bundle + QStringLiteral("/Contents/MacOS/") + name;
        QFile::remove(exe);
        QFile::copy(QStringLiteral("/bin/sh"), exe);
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.start(exe, {QStringLiteral("-c"), script}); // waits on its input, which stays open
        process.waitForStarted();
    }
    ~RunningBundle()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

struct AppsHome {
    test::TestHome home;
    test::FakeTools tools;
    std::shared_ptr<test::ManualTicks> ticks = std::make_shared<test::ManualTicks>();
    AppModel model{ticks};
    QStringList roots{home.path(QStringLiteral("sys/Applications")), home.path(QStringLiteral("Applications"))};
    LeftoverFinder::Places places{home.path(QStringLiteral("Library")), home.path(QStringLiteral("sys/Library")), roots,
                                  &OrphanStore::appsOnOfflineVolumes};

    AppsHome()
    {
        Motion::setEnabled(false);
        AppModel::setCurrent(&model);
        model.installed().setScanner([roots = roots] {
            return AppScan::enumerate(roots, LinuxMetadata::instance(), SafetyGuard::ownBundleId());
        });
        // LaunchServices knows one application on a drive that is not plugged in.
        qputenv("TIDORA_FAKE_LSREGISTER_OUT",
                QFile::encodeName(
                    home.file(QStringLiteral("dump.txt"), QByteArray("path: /Volumes/Backup Drive/Apps/Old.app (0x1)\n"
                                                                     "identifier: com.example.old\n"))));
    }
    ~AppsHome()
    {
        qunsetenv("TIDORA_FAKE_LSREGISTER_OUT");
        ticks->advance(48);
        HistoryStore::flushSaves();
        AppModel::setCurrent(nullptr);
        Motion::setEnabled(true);
    }

    const InstalledApp* installed(const QString& bundle) const
    {
        for (const InstalledApp& a : model.installed().apps())
            if (a.url == bundle)
                return &a;
        return nullptr;
    }
};

} // namespace

// The road of an uninstall: the list is scanned, the related files found, the request built; the
// application that keeps running stops it with the still-running text, the one that quits on the
// normal request goes to the Trash first and its files after it; undo puts everything back.
TEST(AppsEndToEnd, QuitRemoveAndUndo)
{
    AppsHome f;
    test::TestHome& home = f.home;
    RunningBundle quitter(home, QStringLiteral("Quitter"), QStringLiteral("com.example.quitter"),
                          QStringLiteral("read x"));
    RunningBundle stubborn(home, QStringLiteral("Stubborn"), QStringLiteral("com.example.stubborn"),
                           QStringLiteral("trap '' TERM; read x"));
    const QString cache = home.path(QStringLiteral("Library/Caches/com.example.quitter"));
    home.file(QStringLiteral("Library/Caches/com.example.quitter/Cache.db"), 300'000, 'c');
    const QString prefs = home.file(QStringLiteral("Library/Preferences/com.example.quitter.plist"), 2'000, 'p');
    const QString support = home.path(QStringLiteral("Library/Application Support/Quitter"));
    home.file(QStringLiteral("Library/Application Support/Quitter/library.db"), 500'000, 's');
    const QString agent =
        home.file(QStringLiteral("sys/Library/LaunchAgents/com.example.quitter.helper.plist"), 1'000, 'a');
    const QByteArray sh = readAll(QStringLiteral("/bin/sh"));
    ASSERT_TRUE(test::spinUntil([] {
        const RunningApps running = RunningApps::snapshot();
        return running.isRunning(QStringLiteral("com.example.quitter")) &&
               running.isRunning(QStringLiteral("com.example.stubborn"));
    }));

    QCoro::waitFor(f.model.installed().scan());
    const InstalledApp* found = f.installed(quitter.bundle);
    ASSERT_TRUE(found);
    ASSERT_TRUE(f.installed(stubborn.bundle));
    const InstalledApp app = *found;

    // Related files: the data folder is found but left unchosen.
    const QList<Leftover> leftovers = LeftoverFinder::find(app, f.places);
    QStringList paths;
    QList<Leftover> chosen;
    for (const Leftover& l : leftovers) {
        paths << l.url;
        if (l.selected)
            chosen << l;
    }
    EXPECT_EQ(paths, (QStringList{support, cache, prefs, agent}));
    ASSERT_EQ(chosen.size(), 3);

    // The one that ignores the quit request: nothing moves, the sheet shows why.
    {
        const InstalledApp* held = f.installed(stubborn.bundle);
        AppRemoval::QuitSteps steps;
        int pauses = 0;
        steps.pause = [&pauses]() -> QCoro::Task<> {
            ++pauses;
            co_return;
        };
        CleanRun::Environment env;
        env.wait = &noPause;
        auto run = std::make_shared<CleanRun>(AppRemoval::request(*held, {}, 0, nullptr, steps), &f.model, env);
        QCoro::waitFor(run->run());
        ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::failed);
        EXPECT_EQ(
            run->phase().message,
            L("%1$@ 앱이 아직 실행 중이에요.\n저장하지 않은 작업이 있는지 확인하고 앱을 종료한 뒤 다시 시도해 주세요.",
              QStringLiteral("Stubborn")));
        EXPECT_EQ(pauses, AppRemoval::kChecks);
        EXPECT_EQ(stubborn.process.state(), QProcess::Running);
        EXPECT_TRUE(QFile::exists(stubborn.bundle));
    }

    // The one that quits: bundle first, its files after it, one history entry.
    QSet<QString> completed;
    f.model.setRequest(AppRemoval::request(app, chosen, leftovers.size() - chosen.size(),
                                           [&](const QSet<QString>& moved) { completed = moved; }));
    ASSERT_TRUE(f.model.request());
    CleanRun::Environment env;
    env.wait = &noPause;
    auto run = std::make_shared<CleanRun>(*f.model.request(), &f.model, env);
    QCoro::waitFor(run->run());
    f.model.setRequest(std::nullopt);

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done) << run->phase().message.toStdString();
    EXPECT_TRUE(run->failures().isEmpty());
    ASSERT_TRUE(quitter.process.state() == QProcess::NotRunning || quitter.process.waitForFinished(5000));
    EXPECT_EQ(quitter.process.exitStatus(), QProcess::CrashExit); // ended by the signal
    for (const QString& gone : {quitter.bundle, cache, prefs, agent})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    EXPECT_TRUE(QFile::exists(support));
    EXPECT_EQ(completed, (QSet<QString>{quitter.bundle, cache, prefs, agent}));
    EXPECT_FALSE(f.installed(quitter.bundle));
    EXPECT_TRUE(f.installed(stubborn.bundle));

    ASSERT_EQ(f.model.history().entries().size(), 1);
    const HistoryEntry entry = f.model.history().entries().first();
    EXPECT_EQ(entry.symbol, QStringLiteral("square.grid.2x2"));
    EXPECT_EQ(entry.title, L("앱 삭제 · %1$@", QStringLiteral("Quitter")));
    ASSERT_EQ(entry.files.size(), 4);
    EXPECT_EQ(entry.files.first().original, quitter.bundle);
    for (const TrashedFile& file : entry.files)
        EXPECT_EQ(LinuxTrash::originalPath(file.trashed), file.original);

    QCoro::waitFor(f.model.undo(entry.id));
    EXPECT_EQ(readAll(quitter.bundle + QStringLiteral("/Contents/MacOS/Quitter")), sh);
    EXPECT_TRUE(QFile::exists(quitter.bundle + QStringLiteral("/Contents/Info.plist")));
    EXPECT_EQ(readAll(cache + QStringLiteral("/Cache.db")), QByteArray(300'000, 'c'));
    EXPECT_EQ(readAll(prefs), QByteArray(2'000, 'p'));
    EXPECT_EQ(readAll(agent), QByteArray(1'000, 'a'));
    EXPECT_TRUE(QDir(LinuxTrash::homeTrash() + QStringLiteral("/files")).isEmpty());

    // Listed again once scanned again: the restore starts that scan itself, and it may have ended
    // already; a list kept from before the restore would still lack the application.
    QCoro::waitFor(f.model.installed().scanIfNeeded());
    EXPECT_TRUE(f.installed(quitter.bundle));
}
