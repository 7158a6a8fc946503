// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"
#include "app/CommandLine.h"
#include "app/TidoraApp.h"
#include "core/Localization.h"

#include "support/ChildProcess.h"
#include "support/Impostors.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;

namespace {
// A session bus of the test's own, so nothing is published on the desktop's.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead())
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    /// Another process's connection to the bus.
    QDBusConnection connect(const QString& name)
    {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// What a start finds, as the user nobody when the test runs as root: whether it took the lock, and
// why not.
int tryToStart(const QStringList& args)
{
    SingleInstance instance(args.value(0));
    const bool taken = instance.acquire();
    QTextStream(stdout) << (taken ? "taken" : instance.cannotWrite() ? "cannot write" : "running");
    return 0;
}
const test::ChildRegistration tries("single-instance-try", &tryToStart);

// Tidora started as `tidora --home HOME` is: its exit status, its message on the error output.
int startOnHome(const QStringList& args)
{
    CommandLine::useHome(args.value(0));
    TidoraApp app;
    return app.start() ? 99 : app.exitCode();
}
const test::ChildRegistration startsOnHome("tidora-on-home", &startOnHome);

// What a process that ended may have left where the lock belongs.
struct LockLeftover {
    const char* what;
    std::function<bool(const QString& lock)> plant;
    bool othersOwn; ///< left by another user: only root can make that
};

QList<LockLeftover> lockLeftovers()
{
    const auto plantFile = [](const QByteArray& content) {
        return [content](const QString& lock) {
            QFile f(lock);
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        };
    };
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    return {
        {"nothing", [](const QString&) { return true; }, false},
        {"an empty file", plantFile({}), false},
        {"garbage", plantFile("\x7f\x01 not a lock\n"), false},
        {"the lock of a process that ended", plantFile("999999999\nTidora\n" + host + "\n"), false},
        {"a folder", [](const QString& lock) { return QDir().mkdir(lock); }, false},
        {"a FIFO", [](const QString& lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }, false},
        {"another user's lock", plantFile("1\nTidora\n" + host + "\n"), true},
    };
}

// In a mount namespace of its own: a read-only volume at `args[0]` with one data folder for each
// leftover this user can make; prints "<leftover>: <outcome>" a line.
int startOnReadOnlyVolume(const QStringList& args)
{
    const QByteArray point = QFile::encodeName(args.value(0));
    if (::mount("tidora-test", point.constData(), "tmpfs", 0, nullptr) != 0)
        return 3;
    QList<std::pair<const char*, QString>> folders;
    for (const LockLeftover& c : lockLeftovers()) {
        if (c.othersOwn)
            continue;
        const QString folder = args.value(0) + QLatin1Char('/') + QString::number(folders.size());
        if (!QDir().mkdir(folder) || !c.plant(SingleInstance(folder).lockPath()))
            return 4;
        folders.append({c.what, folder});
    }
    if (::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return 5;
    QTextStream out(stdout);
    for (const auto& [what, folder] : std::as_const(folders)) {
        SingleInstance instance(folder);
        const bool taken = instance.acquire();
        out << what << ": " << (taken ? "taken" : instance.cannotWrite() ? "cannot write" : "running") << '\n';
    }
    return 0;
}
const test::ChildRegistration onReadOnly("single-instance-read-only", &startOnReadOnlyVolume);
} // namespace

// Only a lock held by a live Tidora means Tidora runs. A data folder that cannot be made, or that
// belongs to someone else, is no running Tidora: nobody is contacted and the start says the folder is
// the trouble.
TEST(SingleInstance, OnlyALiveTidoraIsAlreadyRunning)
{
    const struct {
        const char* what;
        std::function<QString(test::TestHome&)> folder;
        const char* found;
    } cases[] = {
        {"a data folder that cannot be made (a file is in its way)",
         [](test::TestHome& h) {
             h.file(QStringLiteral("data"), QByteArray("a file"));
             return h.path(QStringLiteral("data/Tidora"));
         },
         "cannot write"},
        {"a data folder of someone else's",
         [](test::TestHome& h) {
             const QString dir = h.dir(QStringLiteral("data/Tidora"));
             // Root's own when the test runs as root; else closed to its owner too.
             if (::geteuid() != 0)
                 ::chmod(QFile::encodeName(dir).constData(), 0555);
             return dir;
         },
         "cannot write"},
        {"a home that is not writable",
         [](test::TestHome& h) -> QString {
             const QString home = h.dir(QStringLiteral("readonly-home"));
             if (::geteuid() != 0)
                 ::chmod(QFile::encodeName(home).constData(), 0555);
             return home + QStringLiteral("/.local/share/Tidora");
         },
         "cannot write"},
        {"a writable data folder", [](test::TestHome& h) { return h.path(QStringLiteral("fresh/Tidora")); }, "taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home{test::TestHome::ForOrdinaryUser{}};
        const QString folder = c.folder(home);
        if (QByteArray(c.found) == "taken")
            test::giveToNobody(home.root());
        const auto child = test::startChild("single-instance-try", {folder}, true);
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->readAllStandardOutput().toStdString(), std::string(c.found))
            << child->readAllStandardError().toStdString();
    }

    test::TestHome home;
    SingleInstance first;
    ASSERT_TRUE(first.acquire());
    SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.cannotWrite()) << "a live Tidora holds it";
}

// Whatever a process that ended left at tidora.lock, only a lock that a live Tidora holds says Tidora
// runs. In a data folder the user may write, anything else there is set aside (a FIFO without being
// opened) and the lock is taken; in one they may not, the start says the folder is the trouble,
// whatever lies in it. Each start runs as the user nobody (when the test runs as root) in a process of
// its own, watched: a start that waits on the lock would wait for ever.
TEST(SingleInstance, WhateverAnEndedProcessLeftOnlyALiveTidoraRuns)
{
    for (const bool writable : {true, false}) {
        for (const LockLeftover& c : lockLeftovers()) {
            SCOPED_TRACE(std::string(c.what) + (writable ? " in a writable folder" : " in a read-only folder"));
            if (c.othersOwn && ::geteuid() != 0)
                continue;
            test::TestHome home{test::TestHome::ForOrdinaryUser{}};
            const QString folder = home.dir(QStringLiteral(".local/share/Tidora"));
            test::giveToNobody(home.root());
            const QString lock = SingleInstance(folder).lockPath();
            ASSERT_TRUE(c.plant(lock));
            // Planted by root: the start's own user left it, unless another user did.
            if (::geteuid() == 0 && !c.othersOwn && QFileInfo::exists(lock)) {
                ASSERT_EQ(::lchown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
            }
            if (!writable) {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            }

            const auto child = test::startChild("single-instance-try", {folder}, true);
            if (!child->waitForFinished(20000)) {
                ADD_FAILURE() << "waited on it";
                child->kill();
                child->waitForFinished();
                continue;
            }
            EXPECT_EQ(child->readAllStandardOutput().toStdString(), writable ? "taken" : "cannot write")
                << child->readAllStandardError().toStdString();
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    }
}

// The same on a volume mounted read-only: whatever lies in the data folder, the folder is the
// trouble.
TEST(SingleInstance, OnAReadOnlyVolumeTheFolderIsTheTrouble)
{
    if (!test::ownMountsAvailable())
        GTEST_SKIP() << "unshare -rm cannot make a user and mount namespace here (user namespaces are "
                        "forbidden), so no test can mount a file system";
    test::TestHome home;
    QByteArray out;
    QString errors;
    ASSERT_EQ(
        test::runChildWithOwnMounts("single-instance-read-only", {home.dir(QStringLiteral("volume"))}, &out, &errors),
        0)
        << errors.toStdString();
    QStringList expected;
    for (const LockLeftover& c : lockLeftovers()) {
        if (!c.othersOwn)
            expected << QString::fromUtf8(c.what) + QStringLiteral(": cannot write");
    }
    EXPECT_EQ(QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts), expected);
}

// Whatever stands in the lock file's place is set aside, never read: the lock is taken at once and
// the files the links lead to stay as they were.
TEST(SingleInstance, AnImpostorInTheLocksPlaceIsSetAside)
{
    for (const test::Impostors::Case& c : test::Impostors::all()) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString folder = home.path(QStringLiteral("data/Tidora"));
        c.plant(home, SingleInstance(folder).lockPath(), 1LL << 30);
        // In a process of its own: a start that waits on the lock would wait for ever.
        const auto child = test::startChild("single-instance-try", {folder});
        if (!child->waitForFinished(20000)) {
            ADD_FAILURE() << "waited on it";
            child->kill();
            child->waitForFinished();
            continue;
        }
        EXPECT_EQ(child->readAllStandardOutput().toStdString(), "taken");
        EXPECT_TRUE(test::Impostors::victimsUntouched(home));
    }
}

// `tidora --home` on a home whose data folder cannot be made ends at once with its own status and
// says so; it never claims that Tidora runs.
TEST(SingleInstance, AnUnwritableDataFolderEndsTheStartWithItsOwnStatus)
{
    test::TestHome home;
    const QString notAFolder = home.file(QStringLiteral("not-a-home"), QByteArray("a file"));
    // The start speaks the system's language; here the one the test compares in.
    const QByteArray language = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", "ko");
    QString errors;
    const int status = test::runChild("tidora-on-home", {notAFolder}, false, &errors);
    qputenv("LANGUAGE", language);
    EXPECT_EQ(status, TidoraApp::kExitCannotWrite);
    EXPECT_TRUE(errors.contains(
        L("데이터 폴더 %1$@에 쓸 수 없어서 Tidora를 열 수 없어요. 이 폴더에 쓸 권한이 있는지 확인해 주세요.",
          notAFolder + QStringLiteral("/.local/share/Tidora"))))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(L("Tidora가 이미 실행 중이에요.")));
}

TEST(SingleInstance, SecondStartIsRefusedAndBringsTheFirstForward)
{
    test::TestHome home;
    SingleInstance first;
    ASSERT_TRUE(first.acquire());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.contacted());
    EXPECT_TRUE(test::spinUntil([&] { return asked.count() == 1; }));
}

TEST(SingleInstance, LockIsFreeAgainOnceTheHolderIsGone)
{
    test::TestHome home;
    {
        SingleInstance first;
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next;
    EXPECT_TRUE(next.acquire());
}

TEST(SingleInstance, LockLeftByAnEndedProcessIsTakenOver)
{
    test::TestHome home;
    SingleInstance probe;
    // A lock file naming a process that no longer exists, as a crash leaves it.
    home.file(QDir(home.root()).relativeFilePath(probe.lockPath()),
              QByteArray("999999999\nTidora\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(probe.acquire());
}

TEST(SingleInstance, HolderAnswersOnTheSessionBusByItsDesktopId)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    test::TestHome home;
    PrivateBus bus;
    const QString id = QStringLiteral("com.tidora.Tidora");
    {
        SingleInstance first;
        EXPECT_FALSE(first.publish(bus.connect(QStringLiteral("early")), id)) << "only the lock's holder answers";
        ASSERT_TRUE(first.acquire());
        const QDBusConnection own = bus.connect(QStringLiteral("first"));
        ASSERT_TRUE(own.isConnected());
        ASSERT_TRUE(first.publish(own, id));
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QDBusMessage activate =
            QDBusMessage::createMethodCall(id, QStringLiteral("/com/tidora/Tidora"),
                                           QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
        activate << QVariantMap{};
        QDBusPendingCallWatcher reply(bus.connect(QStringLiteral("desktop")).asyncCall(activate));
        ASSERT_TRUE(test::spinUntil([&] { return reply.isFinished(); }));
        EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
        EXPECT_EQ(asked.count(), 1);

        // A Tidora on another home has a lock of its own, but the name stays with the first.
        SingleInstance other(home.path(QStringLiteral("other/.local/share/Tidora")));
        ASSERT_TRUE(other.acquire());
        EXPECT_FALSE(other.publish(bus.connect(QStringLiteral("other")), id));
    }
    SingleInstance next;
    ASSERT_TRUE(next.acquire());
    EXPECT_TRUE(next.publish(bus.connect(QStringLiteral("next")), id)) << "the name went with its holder";
}
