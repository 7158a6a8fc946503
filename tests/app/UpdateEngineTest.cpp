// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateEngine.h"

#include "app/UpdateEngineDelegate.h"
#include "core/AppPaths.h"
#include "core/Localization.h"
#include "support/Ed25519TestKey.h"
#include "support/LocalHttpServer.h"
#include "support/Impostors.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;
using tidora::test::Ed25519TestKey;
using tidora::test::LocalHttpServer;
using tidora::test::spinUntil;
using tidora::test::TestHome;

namespace {

// Runs the update engine against a loopback HTTP server and a temporary home folder, then compares
// its state, its error, the delegate's calls and the bytes of the program file. The delegate
// records the engine's questions and keeps the callbacks it is handed, so a test can fire them
// later. The fixture's options turn relaunching, asking and informing into entries in string
// lists. A typical test sets the routes, builds an engine, starts a check and spins the event loop
// until the engine rests. Routes and options have to be in place before the check starts. The
// tests outside the fixture check pure rules and the English texts.
struct RecordingDelegate : UpdateEngineDelegate {
    QStringList calls;
    std::function<void()> installNow;
    std::function<void()> resume;
    bool postpone = false;

    void didFindValidUpdate(const AppcastItem& item) override
    {
        calls << QStringLiteral("found ") + item.displayVersion;
    }
    void didNotFindUpdate() override { calls << QStringLiteral("none"); }
    // Keeps the engine's install action so that a test can install at once instead of waiting for
    // the quit. It is set once an update is ready; calling `installNow` before that would throw,
    // because an empty `std::function` cannot be called.
    bool willInstallUpdateOnQuit(const AppcastItem&, std::function<void()> action) override
    {
        calls << QStringLiteral("onQuit");
        installNow = std::move(action);
        return true;
    }
    // Answers with `postpone` and stores the continuation either way. With true, the engine has to
    // wait until the test calls `resume`; with false it carries on by itself, as the accepted
    // check by a person shows.
    bool shouldPostponeRelaunch(const AppcastItem&, std::function<void()> go) override
    {
        calls << QStringLiteral("postpone?");
        resume = std::move(go);
        return postpone;
    }
};

using tidora::test::readAll;

// True once a check has come to rest, for instance in `upToDate`, `available`, `ready` or
// `failed`. `idle` does not count, so a wait cannot end before the check has begun. An install
// followed by a relaunch also ends in `idle`, so tests of that path wait for `relaunched` instead.
bool settled(const UpdateEngine& e)
{
    using S = UpdateEngine::State;
    return e.state() != S::idle && e.state() != S::checking && e.state() != S::downloading &&
           e.state() != S::installing;
}

const QByteArray kOldPayload("#!/bin/sh\necho 1.0\n");
// 19 bytes repeated 200 times make 3800 bytes, so half of it is 1900. The size and signature cases
// below work with these numbers.
const QByteArray kNewPayload = QByteArray("#!/bin/sh\necho 2.0\n").repeated(200);

class UpdateEngineTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The installed program starts as the old payload in every test, so an unwanted install
        // shows up as changed bytes.
        target = home.file(QStringLiteral("opt/Tidora/tidora"), kOldPayload);
    }

    // Builds a configuration under which a good release is accepted; tests change single fields
    // from there. The callbacks capture the fixture, so an engine must not outlive it. Call this
    // once the server listens, because the feed address comes from it.
    UpdateEngine::Options options()
    {
        UpdateEngine::Options o;
        o.feedUrl = server.url(QStringLiteral("/appcast.xml"));
        o.publicKey = key.publicKeyBase64();
        // Compared with the feed's `sparkle:version`, not with the version shown to people: 6 is
        // newer, 5 is not, although the item is displayed as 2.0.
        o.currentVersion = QStringLiteral("5");
        o.installTarget = target;
        o.downloadDir = home.path(QStringLiteral(".cache/Tidora/Updates"));
        // Quiet checks download without asking unless a test turns this off.
        o.defaultAutomaticDownload = true;
        // The test server speaks plain http, which is refused without this switch.
        o.allowInsecureLoopback = true;
        o.relaunch = [this](const QString& exe) { relaunched << exe; };
        // Answers before returning, so the engine must cope with a reply that arrives inside its
        // own call.
        o.confirm = [this](const QString& q, std::function<void(bool)> answer) {
            asked << q;
            answer(confirmAnswer);
        };
        o.inform = [this](const QString& m) { informed << m; };
        return o;
    }

    // Lists version 4 before the wanted item, so an engine that simply took the first entry would
    // fail. The old item carries its version as an attribute of the enclosure, the new one as an
    // element of its own.
    static QByteArray feed(const QString& version, const QString& url, const QString& signature, qint64 length)
    {
        // A null signature leaves the attribute out altogether, which makes the release unsigned.
        // An empty but non-null string would still write the attribute, with nothing in it.
        QString sig = signature.isNull() ? QString() : QStringLiteral(" sparkle:edSignature=\"%1\"").arg(signature);
        // The two-argument `arg` fills %1 and %2 in one pass, then the length takes %3 and the
        // signature %4. Each later `arg` replaces the lowest number still present, so the order of
        // the calls matters.
        return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><title>Old</title><enclosure url="/old" length="3" sparkle:version="4" sparkle:edSignature="AAAA"/></item>
<item><title>New</title><sparkle:version>%1</sparkle:version><sparkle:shortVersionString>2.0</sparkle:shortVersionString>
<enclosure url="%2" length="%3" type="application/octet-stream"%4/></item>
</channel></rss>)")
            .arg(version, url)
            .arg(length)
            .arg(sig)
            .toUtf8();
    }

    /// A release 2.0 (build 6) whose download is `body`, listed with `signature` and `length`.
    void serve(const QByteArray& body, const QString& signature, qint64 length, qint64 claimed = -1)
    {
        // The download address is relative, so the engine has to resolve it against the feed's
        // address to reach the second route.
        server.route(QStringLiteral("/appcast.xml"),
                     {feed(QStringLiteral("6"), QStringLiteral("/tidora-6"), signature, length)});
        // `claimed` lets the server announce another length than the body has. That is separate
        // from `length`, which is what the feed states.
        server.route(QStringLiteral("/tidora-6"), {body, 200, claimed});
    }
    // Everything agrees here: the 3800 bytes, the length in the feed and a signature by the key
    // that `options()` passes on.
    void serveGoodRelease() { serve(kNewPayload, key.sign(kNewPayload), kNewPayload.size()); }

    // Hidden files count too, so a leftover under a dotted name would be noticed. A folder that
    // does not exist gives an empty list.
    QStringList downloads() const
    {
        return QDir(home.path(QStringLiteral(".cache/Tidora/Updates"))).entryList(QDir::Files | QDir::Hidden);
    }

    TestHome home;
    Ed25519TestKey key;
    LocalHttpServer server;
    RecordingDelegate delegate;
    QString target;
    QStringList relaunched, asked, informed;
    bool confirmAnswer = true;
};

} // namespace

// Each row spoils or varies one part of a working set-up and names the outcome. Whatever the row,
// the old program must stay byte for byte, both after the check and after a quit.
TEST_F(UpdateEngineTest, EveryRefusalLeavesTheProgramAsItWas)
{
    const QString found = QStringLiteral("found 2.0");
    struct Case {
        const char* name;
        // Runs after the options are built and before the engine exists, so it can change the
        // server's routes as well as the options.
        std::function<void(UpdateEngineTest&, UpdateEngine::Options&)> setup;
        UpdateEngine::State state;
        UpdateError error;
        // Shows how far the check got: "found 2.0" means the feed was accepted and the failure
        // came with the download, while an empty list means the refusal came before anything was
        // announced.
        QStringList calls;
        // What can be refused from the feed or the options alone must not cost a request for the
        // program.
        bool downloadRequested;
    };
    using S = UpdateEngine::State;
    const Case cases[] = {
        {"no newer release",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // Version 5 equals the running version, and equal is not newer, even with a valid
             // signature.
             t.server.route(QStringLiteral("/appcast.xml"), {feed(QStringLiteral("5"), QStringLiteral("/tidora-6"),
                                                                  t.key.sign(kNewPayload), kNewPayload.size())});
         },
         S::upToDate,
         UpdateError::none,
         {QStringLiteral("none")},
         false},
        {"signature of other bytes",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // The key and the 3800 bytes are right, so the size check passes and the signature
             // alone has to catch it.
             t.serve(kNewPayload, t.key.sign("something else"), kNewPayload.size());
         },
         S::failed,
         UpdateError::badSignature,
         {found},
         true},
        {"signed with another key",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // The temporary key makes a well-formed signature, but it does not match the public
             // key in the options.
             t.serve(kNewPayload, Ed25519TestKey().sign(kNewPayload), kNewPayload.size());
         },
         S::failed,
         UpdateError::badSignature,
         {found},
         true},
        {"transfer cut off by the server",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // 1900 bytes arrive although the server announced 3800. The transfer itself is
             // incomplete, so this is a download error and not a size mismatch.
             t.serve(kNewPayload.left(kNewPayload.size() / 2), t.key.sign(kNewPayload), kNewPayload.size(),
                     kNewPayload.size());
         },
         S::failed,
         UpdateError::download,
         {found},
         true},
        {"shorter than the feed says",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // The same 1900 bytes, but without a false announcement by the server, so the
             // transfer completes. The comparison with the feed's 3800 then fails.
             t.serve(kNewPayload.left(kNewPayload.size() / 2), t.key.sign(kNewPayload), kNewPayload.size());
         },
         S::failed,
         UpdateError::sizeMismatch,
         {found},
         true},
        {"longer than the feed says",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // 3804 bytes arrive against 3800 in the feed. The first 3800 are the signed ones, so
             // a check that ignored the tail would let this through.
             t.serve(kNewPayload + "tail", t.key.sign(kNewPayload), kNewPayload.size());
         },
         S::failed,
         UpdateError::sizeMismatch,
         {found},
         true},
        {"server down",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             t.serveGoodRelease();
             // Closed only now, because the options already hold the feed address and the engine
             // has to find nobody listening there.
             t.server.close();
         },
         S::failed,
         UpdateError::network,
         {},
         false},
        {"feed missing (404)",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.serveGoodRelease();
             // The release is still served at its usual place; the feed address alone leads
             // nowhere.
             o.feedUrl = t.server.url(QStringLiteral("/nothing-here.xml"));
         },
         S::failed,
         UpdateError::network,
         {},
         false},
        {"malformed feed",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             t.server.route(QStringLiteral("/appcast.xml"), {QByteArrayLiteral("<rss><channel><item><title>")});
         },
         S::failed,
         UpdateError::malformedFeed,
         {},
         false},
        {"unsigned release",
         [](UpdateEngineTest& t, UpdateEngine::Options&) { t.serve(kNewPayload, QString(), kNewPayload.size()); },
         S::failed,
         UpdateError::unsigned_,
         {},
         false},
        {"download over plain http elsewhere",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // The loopback switch is on, and the feed itself may be read. It does not extend to
             // another host, so the item is refused before it is announced.
             t.server.route(QStringLiteral("/appcast.xml"),
                            {feed(QStringLiteral("6"), QStringLiteral("http://example.com/tidora-6"),
                                  t.key.sign(kNewPayload), kNewPayload.size())});
         },
         S::failed,
         UpdateError::insecureAddress,
         {},
         false},
        {"plain http feed without the loopback switch",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.serveGoodRelease();
             // The feed's own address is now refused, although the release behind it is good.
             o.allowInsecureLoopback = false;
         },
         S::failed,
         UpdateError::insecureAddress,
         {},
         false},
        {"feed that never finishes",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             // The server announces 1,048,576 bytes for a body of five, so the reply stays open
             // and the deadline has to end it.
             t.server.route(QStringLiteral("/appcast.xml"), {QByteArrayLiteral("<rss>"), 200, 1 << 20, 20});
             o.checkDeadline = std::chrono::milliseconds(300);
         },
         S::failed,
         UpdateError::network,
         {},
         false},
        {"download that never finishes",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.server.route(QStringLiteral("/appcast.xml"), {feed(QStringLiteral("6"), QStringLiteral("/tidora-6"),
                                                                  t.key.sign(kNewPayload), kNewPayload.size())});
             // Body, announced length and feed all say 3800 bytes, so no size rule can end this
             // transfer early; the 300 ms deadline does. Running out of time here is a download
             // error, whereas for the feed it is a network error.
             t.server.route(QStringLiteral("/tidora-6"), {kNewPayload, 200, kNewPayload.size(), 20});
             o.downloadDeadline = std::chrono::milliseconds(300);
         },
         S::failed,
         UpdateError::download,
         {found},
         true},
        {"feed larger than the limit",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.serveGoodRelease();
             // The feed is well-formed but longer than 200 bytes. Being too large is reported in
             // the same way as being unreadable.
             o.feedLimit = 200;
         },
         S::failed,
         UpdateError::malformedFeed,
         {},
         false},
        {"feed sent in chunks, without its length",
         [](UpdateEngineTest& t, UpdateEngine::Options&) {
             // A missing length alone is no reason to refuse: the feed is read to its end and
             // judged by its version, 5 against 5.
             t.server.route(QStringLiteral("/appcast.xml"), {feed(QStringLiteral("5"), QStringLiteral("/tidora-6"),
                                                                  t.key.sign(kNewPayload), kNewPayload.size()),
                                                             200, -1, 0, true});
         },
         S::upToDate,
         UpdateError::none,
         {QStringLiteral("none")},
         false},
        // Nothing announces the size: the feed is cut off as it streams in. Were it only capped, the
        // stream would stall the check until its deadline and end as a network failure instead.
        {"endless feed without its length, past the limit",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.server.route(QStringLiteral("/appcast.xml"), {QByteArray(1024, ' '), 200, -1, 5, true});
             // The 1024 spaces of the body already exceed 200 bytes, so the limit is reached long
             // before the deadline below.
             o.feedLimit = 200;
             o.checkDeadline = std::chrono::seconds(5);
         },
         S::failed,
         UpdateError::malformedFeed,
         {},
         false},
        {"no public key in the bundle",
         [](UpdateEngineTest& t, UpdateEngine::Options& o) {
             t.serveGoodRelease();
             // Without a key no signature could be checked, so a good release is refused before it
             // is announced.
             o.publicKey.clear();
         },
         S::failed,
         UpdateError::noKey,
         {},
         false},
    };
    // The rows share one server, one home and one delegate, so each round first clears what the
    // previous one left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the stored callbacks, which belong to the engine of the previous row,
        // destroyed by now.
        delegate = {};
        relaunched.clear();
        server.close();
        // Replaces the download of the previous row, so that a row that sets no such route cannot
        // be served an old body.
        server.route(QStringLiteral("/tidora-6"), {});
        // The "server down" row leaves the server closed, so listening has to start afresh before
        // the options ask for its address.
        ASSERT_TRUE(server.listen());
        // The counter belongs to the shared server, so a row is judged by the increase and not by
        // the total.
        const int before = server.hits(QStringLiteral("/tidora-6"));
        UpdateEngine::Options o = options();
        c.setup(*this, o);
        UpdateEngine engine(o, &delegate);
        engine.checkInBackground();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));

        EXPECT_EQ(engine.state(), c.state);
        EXPECT_EQ(engine.error(), c.error);
        EXPECT_EQ(delegate.calls, c.calls);
        EXPECT_EQ(server.hits(QStringLiteral("/tidora-6")) > before, c.downloadRequested);
        EXPECT_EQ(readAll(target), kOldPayload);
        // A refused or broken download must not leave a partial file behind.
        EXPECT_TRUE(downloads().isEmpty()) << downloads().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(relaunched.isEmpty());
        EXPECT_FALSE(engine.stagedItem());
        // Quitting is the moment a waiting update would be installed. After a refusal nothing is
        // staged, so this has to change nothing.
        engine.applicationWillQuit();
        EXPECT_EQ(readAll(target), kOldPayload);
    }
}

// A quiet check held open by a server that never finishes does not hold the person's own check for
// ever: it ends at its deadline and the person hears why.
TEST_F(UpdateEngineTest, APersonsCheckIsNotHeldByAStuckOne)
{
    server.route(QStringLiteral("/appcast.xml"), {QByteArrayLiteral("<rss>"), 200, 1 << 20, 20});
    UpdateEngine::Options o = options();
    o.checkDeadline = std::chrono::milliseconds(300);
    UpdateEngine engine(o, &delegate);
    engine.checkInBackground();
    // The state changes inside `checkInBackground`, before any event is processed, so the next
    // call certainly meets a running check.
    ASSERT_EQ(engine.state(), UpdateEngine::State::checking);
    // Joins the check that is already running. From here on its outcome is owed to a person,
    // although it began quietly.
    engine.checkForUpdates();
    ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
    EXPECT_EQ(engine.error(), UpdateError::network);
    // Comparing the whole list also proves that the message comes once, not once per caller.
    EXPECT_EQ(informed, QStringList{updateErrorText(UpdateError::network)});
}

// The ordinary path: a quiet check downloads and verifies, the update waits, and quitting puts it
// in place. The person has closed the application, so it must not open again.
TEST_F(UpdateEngineTest, DownloadedUpdateInstallsOnQuitWithoutRelaunch)
{
    serveGoodRelease();
    UpdateEngine engine(options(), &delegate);
    engine.checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
    ASSERT_EQ(engine.state(), UpdateEngine::State::ready);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("found 2.0"), QStringLiteral("onQuit")}));
    EXPECT_EQ(readAll(target), kOldPayload) << "nothing is installed before quitting";
    // A check that succeeded leaves its time behind; a failed one does not, as the persistence
    // test below shows.
    EXPECT_TRUE(engine.lastUpdateCheckDate());

    // The install is finished when this returns, since no event loop runs afterwards to complete
    // it. The file is therefore read without spinning.
    engine.applicationWillQuit();
    EXPECT_EQ(readAll(target), kNewPayload);
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ExeOwner);
    EXPECT_TRUE(relaunched.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());
}

// A link put where the download is written, in Tidora's cache folder, is replaced, never written
// through: the file it leads to keeps its content and the update arrives as usual.
TEST_F(UpdateEngineTest, ALinkInTheDownloadsPlaceIsNeverWrittenThrough)
{
    serveGoodRelease();
    UpdateEngine engine(options(), &delegate);
    const QString victim = home.file(QStringLiteral("Documents/thesis.odt"), QByteArray("the thesis"));
    QDir().mkpath(home.path(QStringLiteral(".cache/Tidora/Updates")));
    // `QFile::link` takes the file pointed to first and the name of the link second. The link is
    // made after the engine was built, so the check itself has to deal with it.
    ASSERT_TRUE(QFile::link(victim, home.path(QStringLiteral(".cache/Tidora/Updates/update.part"))));

    engine.checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
    EXPECT_EQ(engine.state(), UpdateEngine::State::ready);
    EXPECT_EQ(readAll(victim), QByteArray("the thesis"));
}

// The download and the update waiting to be installed live in a folder of the user's alone: one
// another user made, or made writable to all, is never written into.
TEST_F(UpdateEngineTest, TheDownloadsFolderIsTheUsersAlone)
{
    const struct {
        const char* what;
        // Rows with this set are skipped for an ordinary user, who then runs the first row alone.
        bool needsRoot;
        // Null in the first row, where the folder stays the user's own and just its mode is too
        // wide.
        const char* planted; // the folder another user holds, relative to the home
        mode_t mode;
    } cases[] = {
        {"the user's folder, writable by all", false, nullptr, 0777},
        {"another user's Updates folder", true, ".cache/Tidora/Updates", 0777},
        {"another user's Tidora folder", true, ".cache/Tidora", 0777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder another owner
        // A home of its own for each row, so that folders set aside in one row cannot be counted
        // in the next.
        TestHome here;
        const QString folder = here.dir(QStringLiteral(".cache/Tidora/Updates"));
        ::chmod(QFile::encodeName(folder).constData(), c.mode);
        QString theirs;
        if (c.planted) {
            // The marker file goes directly into the planted folder, and the folder containing it
            // is then given to the other owner. Finding the marker later tells where that folder
            // went.
            theirs = here.file(QString::fromLatin1(c.planted) + QStringLiteral("/theirs"), QByteArray("theirs"));
            ::chown(QFile::encodeName(QFileInfo(theirs).path()).constData(), 65534, 65534);
        }
        serveGoodRelease();
        UpdateEngine::Options o = options();
        // The fixture's default folder lies in another home, so the prepared one has to be set
        // explicitly.
        o.downloadDir = folder;
        UpdateEngine engine(o, &delegate);
        engine.checkInBackground();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
        EXPECT_EQ(engine.state(), UpdateEngine::State::ready);
        // `lstat` does not follow links, so a link to a suitable folder would fail the directory
        // check too.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Starting from 0777, the folder must end up open to its owner alone, whether it was
        // narrowed or made anew.
        EXPECT_EQ(st.st_mode & 0777, mode_t(0700));
        const QStringList inside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(inside.contains(QStringLiteral("theirs"))) << "a folder of theirs is never used";
        // The one file is the update waiting to be installed; no partial download remains beside
        // it.
        EXPECT_EQ(inside.size(), 1) << inside.join(QLatin1Char(' ')).toStdString();
        if (c.planted) {
            // Set aside beside where it was, with what it held.
            const QString parent = QFileInfo(QFileInfo(theirs).path()).path();
            // The old folder is looked for beside its former place under its name plus a suffix:
            // for `.cache/Tidora` that is an entry in `.cache` starting with `Tidora.aside-`.
            const QStringList aside = test::Impostors::namesStartingWith(
                parent, QFileInfo(QFileInfo(theirs).path()).fileName() + QStringLiteral(".aside-"));
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(readAll(parent + QLatin1Char('/') + aside.first() + QStringLiteral("/theirs")),
                      QByteArray("theirs"));
        }
    }
}

// Covers installing without a quit: the engine asks whether to wait, and neither the install nor
// the relaunch may happen until `resume` is called.
TEST_F(UpdateEngineTest, ImmediateInstallWaitsForResumeThenRelaunchesOnce)
{
    serveGoodRelease();
    delegate.postpone = true;
    UpdateEngine engine(options(), &delegate);
    engine.checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return engine.state() == UpdateEngine::State::ready; }));

    delegate.installNow();
    EXPECT_EQ(engine.state(), UpdateEngine::State::installing);
    // Spinning for 200 ms gives a premature relaunch time to show itself; looking once without
    // running events would prove little.
    EXPECT_FALSE(spinUntil([&] { return !relaunched.isEmpty(); }, 200));
    EXPECT_EQ(readAll(target), kOldPayload) << "installing waits as well as the relaunch";

    delegate.resume();
    // The second call must do nothing. Otherwise the program would be installed and started twice.
    delegate.resume();
    ASSERT_TRUE(spinUntil([&] { return !relaunched.isEmpty(); }));
    EXPECT_EQ(readAll(target), kNewPayload);
    EXPECT_EQ(relaunched, QStringList{target});
    // Another 100 ms of events, in case the second `resume` had queued a relaunch that comes
    // later.
    EXPECT_FALSE(spinUntil([&] { return relaunched.size() > 1; }, 100));
    EXPECT_EQ(engine.state(), UpdateEngine::State::idle);
}

// The check made at download time is not enough, because the file may lie on disk for long. The
// signature has to be verified again just before the install.
TEST_F(UpdateEngineTest, DownloadChangedWhileWaitingIsNotInstalled)
{
    serveGoodRelease();
    UpdateEngine engine(options(), &delegate);
    engine.checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return engine.state() == UpdateEngine::State::ready; }));
    // With exactly one file in the folder, `first()` below is sure to name the waiting update.
    ASSERT_EQ(downloads().size(), 1);
    // Same size, one byte different: only the signature can tell.
    QByteArray swapped = kNewPayload;
    // Index 10 is the `e` of the first `echo`, right after the ten bytes of the first line. The
    // write detaches the copy, so `kNewPayload` keeps its content and the file stays 3800 bytes
    // long.
    swapped[10] = '!';
    home.file(QStringLiteral(".cache/Tidora/Updates/") + downloads().first(), swapped);

    engine.applicationWillQuit();
    EXPECT_EQ(engine.error(), UpdateError::badSignature);
    EXPECT_EQ(readAll(target), kOldPayload);
}

TEST_F(UpdateEngineTest, QuietCheckOnlyAnnouncesWhenDownloadsAreOff)
{
    serveGoodRelease();
    UpdateEngine engine(options(), &delegate);
    // Overrides the default of true from the options, and does so before the check, which depends
    // on it.
    engine.setAutomaticallyDownloadsUpdates(false);
    engine.checkInBackground();
    ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
    EXPECT_EQ(engine.state(), UpdateEngine::State::available);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("found 2.0")});
    EXPECT_EQ(server.hits(QStringLiteral("/tidora-6")), 0);
    // A quiet check never puts a question to the person; announcing the find through the delegate
    // is as far as it goes.
    EXPECT_TRUE(asked.isEmpty());
}

// Four checks by a person in a row: declined, accepted, already current, and unreachable. They
// share the lists and the program file, so their order matters.
TEST_F(UpdateEngineTest, CheckByAPersonAsksFirstAndReportsOutcomes)
{
    serveGoodRelease();
    {
        confirmAnswer = false;
        UpdateEngine engine(options(), &delegate);
        engine.checkForUpdates();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
        EXPECT_EQ(asked, QStringList{QStringLiteral("새 버전 2.0이 있어요. 지금 받아서 설치하고 다시 열까요?")});
        EXPECT_EQ(server.hits(QStringLiteral("/tidora-6")), 0) << "declined: nothing downloaded";
    }
    {
        confirmAnswer = true;
        UpdateEngine engine(options(), &delegate);
        engine.checkForUpdates();
        // `settled()` would not do here: the state goes back to `idle` after the install.
        // `postpone` is false, so no `resume` is needed.
        ASSERT_TRUE(spinUntil([&] { return !relaunched.isEmpty(); }));
        EXPECT_EQ(readAll(target), kNewPayload);
        // Neither the declined check nor the successful one reports anything; the question and the
        // relaunch already tell the person enough.
        EXPECT_TRUE(informed.isEmpty());
    }
    {
        UpdateEngine::Options o = options();
        // Same version as in the feed. Unlike a quiet check, this one has to say that there is
        // nothing new.
        o.currentVersion = QStringLiteral("6");
        UpdateEngine engine(o, &delegate);
        engine.checkForUpdates();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
        EXPECT_EQ(informed, QStringList{QStringLiteral("지금 쓰는 버전이 가장 새로운 버전이에요.")});
    }
    {
        // Removes the message of the block before, so that the list comparison below sees just the
        // network error.
        informed.clear();
        server.close();
        UpdateEngine engine(options(), &delegate);
        engine.checkForUpdates();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
        EXPECT_EQ(informed, QStringList{updateErrorText(UpdateError::network)});
        // Without this, the comparison above would also pass if the error had no text at all.
        EXPECT_FALSE(informed.first().isEmpty());
    }
}

TEST_F(UpdateEngineTest, AutomaticDownloadFlagAndLastCheckArePersisted)
{
    UpdateEngine::Options o = options();
    // The default is off here, so a true read back later can come only from the stored setting.
    o.defaultAutomaticDownload = false;
    {
        UpdateEngine engine(o, &delegate);
        EXPECT_FALSE(engine.automaticallyDownloadsUpdates()) << "the bundle's default";
        EXPECT_FALSE(engine.lastUpdateCheckDate());
        int signals_ = 0;
        QObject::connect(&engine, &UpdateEngine::automaticallyDownloadsUpdatesChanged, &engine, [&] { ++signals_; });
        engine.setAutomaticallyDownloadsUpdates(true);
        // Setting the value it already has must not emit the signal again, hence one signal for
        // two calls.
        engine.setAutomaticallyDownloadsUpdates(true);
        EXPECT_EQ(signals_, 1);
        // This is not XML, so the check reaches the server and still fails. The date must stay
        // unset, or the schedule would wait a full interval after a check that told nothing.
        server.route(QStringLiteral("/appcast.xml"), {QByteArrayLiteral("broken")});
        engine.checkInBackground();
        ASSERT_TRUE(spinUntil([&] { return settled(engine); }));
        EXPECT_FALSE(engine.lastUpdateCheckDate()) << "a failed check is not a check";
    }
    EXPECT_TRUE(AppPaths::defaults()->value(QStringLiteral("SUAutomaticallyUpdate")).toBool());
    // Built from the same options after the first engine is gone, as after a restart. The stored
    // choice has to win over the default.
    UpdateEngine again(o, &delegate);
    EXPECT_TRUE(again.automaticallyDownloadsUpdates());
}

TEST(UpdateEngineRules, OnlyHttpsOrTheTestLoopbackIsUsed)
{
    struct Case {
        const char* url;
        bool loopbackSwitch;
        bool allowed;
    };
    const Case cases[] = {
        {"https://tidora.app/appcast.xml", false, true},
        {"http://tidora.app/appcast.xml", false, false},
        {"http://tidora.app/appcast.xml", true, false},
        {"http://127.0.0.1:8080/appcast.xml", false, false},
        {"http://127.0.0.1:8080/appcast.xml", true, true},
        {"http://[::1]:8080/appcast.xml", true, true},
        {"http://localhost:8080/appcast.xml", true, false},
        {"http://127.0.0.1.evil.example/appcast.xml", true, false},
        {"ftp://127.0.0.1/appcast.xml", true, false},
        {"file:///etc/passwd", true, false},
        {"", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateEngine::addressAllowed(QUrl(QString::fromLatin1(c.url)), c.loopbackSwitch), c.allowed) << c.url;
}

// The delay is the rest of the interval, kept between 30 seconds and one full interval. An hour
// after the last check, 86400 - 3600 leaves 82,800 s. Three days after it the rest is negative, so
// 30 s apply. A last check ten days in the future would give eleven days and is cut to one. An
// interval of 60 s is raised to 3600 s first.
TEST(UpdateEngineRules, ScheduleWaitsAnIntervalAfterTheLastCheck)
{
    // A fixed time is passed in, so the results do not depend on the clock of the machine.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-01T12:00:00Z"), Qt::ISODate);
    const qint64 day = 86400;
    struct Case {
        const char* name;
        std::optional<QDateTime> last;
        qint64 interval;
        qint64 expectedMs;
    };
    const Case cases[] = {
        {"never checked: soon after start", std::nullopt, day, 30000},
        {"checked an hour ago", now.addSecs(-3600), day, (day - 3600) * 1000},
        {"overdue", now.addSecs(-3 * day), day, 30000},
        {"clock moved back", now.addSecs(10 * day), day, day * 1000},
        {"interval below an hour counts as an hour", now, 60, 3600 * 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateEngine::nextCheckDelayMs(c.last, now, c.interval), c.expectedMs) << c.name;
}

// A schedule needs both `startUpdater(true)` and `automaticChecks`. Starting with false also
// cancels one that is already running, and no start can override the option.
TEST_F(UpdateEngineTest, ScheduleRunsOnlyWhenStartedAndEnabled)
{
    UpdateEngine::Options o = options();
    UpdateEngine engine(o, &delegate);
    EXPECT_FALSE(engine.isScheduled());
    engine.startUpdater(true);
    EXPECT_TRUE(engine.isScheduled());
    engine.startUpdater(false);
    EXPECT_FALSE(engine.isScheduled());

    o.automaticChecks = false;
    UpdateEngine manual(o, &delegate);
    manual.startUpdater(true);
    EXPECT_FALSE(manual.isScheduled());
}

TEST(UpdateEngineRules, EveryMessageHasAnEnglishText)
{
    const QHash<QString, QString> english = LocTables::load(QStringLiteral("en"));
    // `UpdateError::none` is left out because it stands for no failure. A new error value has to
    // be added by hand to be covered.
    const UpdateError errors[] = {UpdateError::insecureAddress, UpdateError::network,   UpdateError::malformedFeed,
                                  UpdateError::noKey,           UpdateError::unsigned_, UpdateError::badSignature,
                                  UpdateError::sizeMismatch,    UpdateError::download,  UpdateError::install};
    for (UpdateError e : errors) {
        // Korean is the interface language under test, so the text is its own key.
        const QString key = updateErrorText(e);
        EXPECT_FALSE(key.isEmpty());
        EXPECT_TRUE(english.contains(key)) << key.toStdString();
    }
    // The keys contain the placeholder, not a finished version number. They must match the
    // interface text character by character, since the table is looked up by the whole text.
    const char* texts[] = {"업데이트",
                           "새 버전 %1$@을 받아 두었어요. 누르면 바로 설치하고 다시 열어요.",
                           "새 버전 %1$@이 있어요. 누르면 설치할 수 있어요.",
                           "새 버전 %1$@을 받아 두었어요. 지금 설치하고 다시 열까요?",
                           "새 버전 %1$@이 있어요. 지금 받아서 설치하고 다시 열까요?",
                           "지금 쓰는 버전이 가장 새로운 버전이에요.",
                           "설치하고 다시 열기",
                           "나중에"};
    for (const char* t : texts)
        EXPECT_TRUE(english.contains(QString::fromUtf8(t))) << t;
}
