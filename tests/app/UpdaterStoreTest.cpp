// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdaterStore.h"
#include "app/UpdatePill.h"
#include "app/UpdaterSource.h"

#include "core/AppInfo.h"
#include "support/Ed25519TestKey.h"
#include "support/LocalHttpServer.h"
#include "support/Render.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::Ed25519TestKey;
using tidora::test::LocalHttpServer;
using tidora::test::spinUntil;
using tidora::test::TestHome;

namespace {

using tidora::test::readAll;

// Drives UpdaterStore against a local feed and a target file in a temporary home, with relaunches,
// questions and messages caught by callbacks instead of acted on. Some tests call the store's
// callbacks directly with made-up items; others let the engine check, download and install, then
// compare the target's bytes. A tap installs at once only with an update ready and no clean-up
// running, and history is flushed before the program is replaced. Answers arrive while the event
// loop runs, so tests spin until they show.
const QByteArray kOld("#!/bin/sh\necho 1.0\n");
const QByteArray kNew("#!/bin/sh\necho 2.1\n");

/// A store on a local feed that offers 2.1 (build 28) to a running build 27.
class UpdaterStoreTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // feed.
        ASSERT_TRUE(server.listen());
        target = home.file(QStringLiteral("opt/Tidora/tidora"), kOld);
        // The enclosure's address is relative, so the download comes from this same server and its
        // hits can be counted. Length and signature are both taken from kNew, 19 bytes, and have
        // to match what the next route serves.
        server.route(
            QStringLiteral("/appcast.xml"),
            {QStringLiteral(R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><item><enclosure url="/tidora-28" length="%1" sparkle:version="28" sparkle:shortVersionString="2.1"
 sparkle:edSignature="%2"/></item></channel></rss>)")
                 .arg(kNew.size())
                 .arg(key.sign(kNew))
                 .toUtf8()});
        server.route(QStringLiteral("/tidora-28"), {kNew});
    }

    // Builds a store whose callbacks write into this fixture, so it must not outlive the test.
    // With ownership left unknown the store has to find out who owns the target; the default skips
    // that question.
    std::unique_ptr<UpdaterStore> makeStore(UpdateEngine::Ownership ownership = UpdateEngine::Ownership::user)
    {
        UpdateEngine::Options o;
        o.ownership = ownership;
        o.feedUrl = server.url(QStringLiteral("/appcast.xml"));
        o.publicKey = key.publicKeyBase64();
        o.currentVersion = QStringLiteral("27");
        o.installTarget = target;
        o.downloadDir = home.path(QStringLiteral(".cache/Tidora/Updates"));
        o.defaultAutomaticDownload = true;
        o.allowInsecureLoopback = true;
        // Only notes the call, so no second program starts; the path shows which executable would
        // have been opened.
        o.relaunch = [this](const QString& exe) {
            events << QStringLiteral("relaunch");
            relaunched << exe;
        };
        // Says yes at once, inside the call, so an install that needs consent goes on without a
        // dialog.
        o.confirm = [](const QString&, std::function<void(bool)> answer) { answer(true); };
        o.inform = [this](const QString& message) { told << message; };
        UpdaterStore::Hooks hooks;
        // Counts each question as well as answering it, which lets a test tell how many times the
        // store polled.
        hooks.cleaningCount = [this] {
            ++looks;
            return cleaning;
        };
        // Reads the target at the moment of the flush. An install that came too early adds an
        // extra event, and the exact comparisons of the event list then fail.
        hooks.flushHistory = [this] {
            events << QStringLiteral("flush");
            // What is on disk at the barrier: installing must not have started yet.
            if (readAll(target) != kOld)
                events << QStringLiteral("installed before flush");
        };
        return std::make_unique<UpdaterStore>(hooks, o);
    }

    TestHome home;
    Ed25519TestKey key;
    LocalHttpServer server;
    QString target;
    // Tests set this to play a running clean-up; 0 means none. The store sees a change only when
    // it next asks.
    qint64 cleaning = 0;
    int looks = 0; // how often the store asked for the cleaning count
    // Flushes and relaunches share one list so that their order can be compared, while the paths
    // and messages are kept apart.
    QStringList events, relaunched, told;
};

// An item of build 28 with an empty address, length and signature: enough for calling the store's
// callbacks directly, but nothing could be downloaded from it.
AppcastItem item(const char* display)
{
    return AppcastItem{QStringLiteral("28"), QString::fromUtf8(display), QUrl(), 0, QString()};
}

} // namespace

// Each half falls back to a question mark by itself, and a key present with an empty value counts
// as missing: an empty short version with build 27 gives "? (27)".
TEST(UpdaterStoreVersion, ShortVersionAndBuildWithQuestionMarksForGaps)
{
    struct Case {
        QHash<QString, QString> keys;
        const char* expected;
    };
    const QString shortKey = QStringLiteral("CFBundleShortVersionString"), build = QStringLiteral("CFBundleVersion");
    const Case cases[] = {
        {{{shortKey, QStringLiteral("1.4")}, {build, QStringLiteral("27")}}, "1.4 (27)"},
        {{}, "? (?)"},
        {{{shortKey, QStringLiteral("1.4")}}, "1.4 (?)"},
        {{{shortKey, QString()}, {build, QStringLiteral("27")}}, "? (27)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdaterStore::versionText(AppInfo::fromValues(c.keys)), QString::fromLatin1(c.expected));
    // Values read from a file that does not exist behave like an empty set and do not fail.
    EXPECT_EQ(UpdaterStore::versionText(AppInfo::fromFile(QStringLiteral("/nonexistent/Info.ini"))),
              QStringLiteral("? (?)"));
}

TEST(UpdaterStoreBundle, ShippedInfoCarriesVersionsFeedAndAUsableKey)
{
    const AppInfo& info = AppInfo::main();
    EXPECT_FALSE(UpdaterStore::version().contains(QLatin1Char('?')));
    const UpdateEngine::Options o = UpdateEngine::optionsFromBundle(info);
    // Passing false asks without the loopback exception that makeStore turns on, so the shipped
    // feed address has to be acceptable by itself.
    EXPECT_TRUE(UpdateEngine::addressAllowed(o.feedUrl, false)) << o.feedUrl.toString().toStdString();
    // An Ed25519 public key is 32 bytes; a mistyped or cut one in the shipped values would decode
    // to another size.
    EXPECT_EQ(QByteArray::fromBase64(o.publicKey.toLatin1()).size(), 32);
    EXPECT_TRUE(o.automaticChecks);
    // One day: 24 * 60 * 60 seconds.
    EXPECT_EQ(o.checkIntervalSecs, 86400);
    EXPECT_TRUE(info.string(QStringLiteral("TidoraWebsite")));
}

TEST_F(UpdaterStoreTest, UnderTheTestRunnerTheScheduleNeverStarts)
{
    ASSERT_TRUE(qEnvironmentVariableIsSet("TIDORA_UNDER_TEST"));
    auto store = makeStore();
    ASSERT_TRUE(store->controller());
    EXPECT_FALSE(store->controller()->isStarted());
    EXPECT_FALSE(store->controller()->isScheduled());

    // The platform's own test variable alone is enough too.
    const QByteArray ours = qgetenv("TIDORA_UNDER_TEST");
    // The environment belongs to the whole process, so the order matters: our variable goes first
    // to show that neither alone means no harness, and it is put back at the end because later
    // tests build stores that must not start their schedule.
    qunsetenv("TIDORA_UNDER_TEST");
    EXPECT_FALSE(UpdaterStore::underTestHarness());
    qputenv("XCTestConfigurationFilePath", "/dev/null");
    EXPECT_TRUE(UpdaterStore::underTestHarness());
    qunsetenv("XCTestConfigurationFilePath");
    qputenv("TIDORA_UNDER_TEST", ours);
    EXPECT_EQ(server.hits(QStringLiteral("/appcast.xml")), 0);
}

// Walks the store through found, ready and gone without the engine. Finding an update only
// publishes its version; the install action handed over for quitting is what makes it ready, and a
// tap then flushes history and runs that action.
TEST_F(UpdaterStoreTest, CallbacksPublishTheUpdateAndNoUpdateClearsIt)
{
    auto store = makeStore();
    int installs = 0;
    store->didFindValidUpdate(item("2.1"));
    EXPECT_EQ(store->availableVersion(), QStringLiteral("2.1"));
    EXPECT_FALSE(store->readyToInstall());

    // Returning true means the store has taken the action and will call it itself. The newer item
    // also replaces the version shown, 2.1 by 2.2.
    EXPECT_TRUE(store->willInstallUpdateOnQuit(item("2.2"), [&] { ++installs; }));
    EXPECT_EQ(store->availableVersion(), QStringLiteral("2.2"));
    EXPECT_TRUE(store->readyToInstall());
    store->pillTapped();
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(events, QStringList{QStringLiteral("flush")});

    store->didNotFindUpdate();
    EXPECT_FALSE(store->availableVersion());
    EXPECT_FALSE(store->readyToInstall());
    // With the action dropped, the same tap falls through to a check, and the engine's state
    // changes before the call returns.
    store->pillTapped();
    EXPECT_EQ(installs, 1) << "the install action is forgotten";
    EXPECT_EQ(store->controller()->state(), UpdateEngine::State::checking) << "a tap without an update checks";
}

TEST_F(UpdaterStoreTest, TapDuringACleanUpChecksInsteadOfInstalling)
{
    auto store = makeStore();
    int installs = 0;
    store->willInstallUpdateOnQuit(item("2.1"), [&] { ++installs; });
    // The update is ready, so the clean-up is the only thing that keeps this tap from installing.
    cleaning = 1;
    store->pillTapped();
    EXPECT_EQ(installs, 0);
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return server.hits(QStringLiteral("/appcast.xml")) == 1; }));
}

TEST_F(UpdaterStoreTest, RelaunchIsPostponedUntilTheCleanUpEndsAndHistoryIsWritten)
{
    auto store = makeStore();
    int resumed = 0;
    // False tells the caller to go ahead by itself, so the callback must not be run as well, or
    // the relaunch would happen twice.
    EXPECT_FALSE(store->shouldPostponeRelaunch(item("2.1"), [&] { ++resumed; })) << "nothing runs: go ahead";
    EXPECT_EQ(resumed, 0);

    cleaning = 2;
    EXPECT_TRUE(store->shouldPostponeRelaunch(item("2.1"), [&] {
        ++resumed;
        events << QStringLiteral("resume");
    }));
    // Expected to run out: while the count stays at 2, polling must not resume anything.
    EXPECT_FALSE(spinUntil([&] { return resumed > 0; }, 700));
    cleaning = 0;
    // Taken after the count drops to 0, so exactly one more look may happen before the callback
    // runs. A second would mean the store had seen the end and still waited.
    const int looksBefore = looks;
    ASSERT_TRUE(spinUntil([&] { return resumed > 0; }));
    EXPECT_EQ(looks - looksBefore, 1) << "the first poll after the clean-up's end resumes";
    EXPECT_EQ(events, (QStringList{QStringLiteral("flush"), QStringLiteral("resume")}));
    EXPECT_FALSE(spinUntil([&] { return resumed > 1; }, 700)) << "the poll stops after resuming";
}

TEST_F(UpdaterStoreTest, FoundDownloadedTappedInstalledAndRelaunchedAfterTheCleanUp)
{
    auto store = makeStore();
    UpdatePill pill(store.get());
    EXPECT_TRUE(pill.isHidden()) << "no update, no pill";

    store->controller()->checkInBackground();
    // The options turn automatic downloading on, so a background check goes as far as ready
    // without a tap, while the target still holds the old bytes.
    ASSERT_TRUE(spinUntil([&] { return store->readyToInstall(); }));
    EXPECT_EQ(store->availableVersion(), QStringLiteral("2.1"));
    EXPECT_FALSE(pill.isHidden());
    EXPECT_EQ(pill.toolTip(), QStringLiteral("새 버전 2.1을 받아 두었어요. 누르면 바로 설치하고 다시 열어요."));
    EXPECT_EQ(readAll(target), kOld);

    // A clean-up is running: the tap looks for updates, and the check it starts asks to install
    // the waiting one, which then waits for the clean-up.
    cleaning = 1;
    // No layout sizes the pill here, so it gets its own preferred size, and the click waits until
    // it is fully present. At y 16 the click falls inside the visible part, which runs from 4 to
    // 30.
    pill.resize(pill.sizeHint());
    ASSERT_TRUE(spinUntil([&] { return pill.presence() == 1.0; }, 20000));
    QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(20, 16));
    EXPECT_EQ(store->controller()->state(), UpdateEngine::State::installing);
    EXPECT_FALSE(spinUntil([&] { return !relaunched.isEmpty(); }, 700));
    EXPECT_EQ(readAll(target), kOld);

    cleaning = 0;
    ASSERT_TRUE(spinUntil([&] { return !relaunched.isEmpty(); }));
    EXPECT_EQ(relaunched, QStringList{target});
    EXPECT_EQ(readAll(target), kNew);
    // One flush and one relaunch, in that order; the flush hook would have added an event had the
    // target changed first.
    EXPECT_EQ(events, (QStringList{QStringLiteral("flush"), QStringLiteral("relaunch")}));
}

TEST_F(UpdaterStoreTest, PillTooltipNamesTheVersionAndDisappearsWithTheUpdate)
{
    auto store = makeStore();
    UpdatePill pill(store.get());
    // Found but not downloaded, so the tooltip offers an install instead of saying that the
    // version is already here.
    store->didFindValidUpdate(item("3.0"));
    EXPECT_FALSE(pill.isHidden());
    EXPECT_EQ(pill.toolTip(), QStringLiteral("새 버전 3.0이 있어요. 누르면 설치할 수 있어요."));
    // A screen reader hears the button's title, then what the tooltip says.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&pill);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("업데이트"));
    EXPECT_EQ(read->text(QAccessible::Description), pill.toolTip());
    ASSERT_TRUE(spinUntil([&] { return pill.presence() == 1.0; }, 20000));

    pill.resize(pill.sizeHint());
    EXPECT_EQ(pill.sizeHint().height(), 30) << "26 high with 4 above";
    EXPECT_TRUE(tidora::test::renderToPng(&pill, QStringLiteral(TIDORA_TEST_ROOT "/update-pill.png")));

    store->didNotFindUpdate();
    // The pill does not hide at once: its presence has to run down to 0 first, so the test spins.
    ASSERT_TRUE(spinUntil([&] { return pill.isHidden(); }, 20000));
    EXPECT_EQ(pill.presence(), 0.0);
}

// Installed from the package (dpkg owns the program), Tidora never replaces its own program: no
// check reaches the feed, nothing is downloaded, and the settings say the system brings updates.
TEST_F(UpdaterStoreTest, InstalledFromAPackageItNeverTriesToReplaceItself)
{
    test::FakeTools tools;
    const QString owns = home.file(QStringLiteral("owns.txt"), QFile::encodeName(target) + "\n");
    qputenv("TIDORA_FAKE_DPKG_QUERY_OWNS", QFile::encodeName(owns));
    auto store = makeStore(UpdateEngine::Ownership::unknown);
    UpdaterSource source(*store);
    int changes = 0;
    QObject::connect(&source, &UpdateSource::changed, &source, [&] { ++changes; });
    // Asked before the answer came: held until it does, then dropped.
    store->controller()->checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return store->controller()->ownership() != UpdateEngine::Ownership::unknown; }));
    qunsetenv("TIDORA_FAKE_DPKG_QUERY_OWNS");
    EXPECT_TRUE(store->updatesBySystem());
    EXPECT_TRUE(source.updatesBySystem());
    EXPECT_GE(changes, 1) << "the settings pane hears of it";

    store->controller()->checkForUpdates();
    store->controller()->checkInBackground();
    store->pillTapped();
    // value(0) gives an empty string when nothing was told, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(told.value(0), QStringLiteral("새 버전은 시스템의 패키지 업데이트로 받아요."))
        << "a person's check is told why";
    // A download that would have been waiting is never installed, on quit or at once.
    store->controller()->applicationWillQuit();
    // Waits for a request that must not come; looking at the count at once could miss one still on
    // its way.
    EXPECT_FALSE(spinUntil([&] { return server.hits(QStringLiteral("/appcast.xml")) > 0; }, 500));
    EXPECT_EQ(server.hits(QStringLiteral("/tidora-28")), 0);
    EXPECT_EQ(readAll(target), kOld);
    EXPECT_TRUE(relaunched.isEmpty());
    EXPECT_FALSE(store->controller()->isScheduled());
    EXPECT_FALSE(QDir(home.path(QStringLiteral(".cache/Tidora/Updates"))).exists(QStringLiteral("update.staged")));
}

// A copy the user installed and may write updates itself: a check asked for before that was known
// runs once it is.
TEST_F(UpdaterStoreTest, TheUsersOwnCopyStillUpdatesItself)
{
    test::FakeTools tools;
    // A list that does not exist names no owned path, so the target counts as the user's own.
    qputenv("TIDORA_FAKE_DPKG_QUERY_OWNS", "/nonexistent");
    auto store = makeStore(UpdateEngine::Ownership::unknown);
    store->controller()->checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return store->readyToInstall(); }));
    qunsetenv("TIDORA_FAKE_DPKG_QUERY_OWNS");
    EXPECT_FALSE(store->updatesBySystem());
    // Exactly one: the held check was neither lost nor run twice.
    EXPECT_EQ(server.hits(QStringLiteral("/appcast.xml")), 1);
    store->pillTapped();
    ASSERT_TRUE(spinUntil([&] { return !relaunched.isEmpty(); }));
    EXPECT_EQ(readAll(target), kNew);
}
