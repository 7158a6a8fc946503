// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CleanRequest.h"
#include "core/Chunked.h"
#include "core/Preflight.h"
#include "platform/RunningApps.h"

#include "support/TestHome.h"

#include <QMutex>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

CleanTarget target(const QString& path, qint64 size = 1)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

QStringList pathsOf(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url;
    return out;
}

// Collects the guard's log lines while it lives.
class GuardLog {
public:
    GuardLog() { s_previous = qInstallMessageHandler(&GuardLog::handle); }
    ~GuardLog() { qInstallMessageHandler(s_previous); }
    static QStringList take()
    {
        QMutexLocker lock(&s_lock);
        return std::exchange(s_lines, {});
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (QByteArray(context.category) == "tidora.guard") {
            QMutexLocker lock(&s_lock);
            s_lines << message;
        }
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_lock;
    static inline QStringList s_lines;
};

} // namespace

TEST(CleanRequest, DerivedListsSplitOutermostNonCloudTargetsByTheGuard)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral("Library/Caches/com.example.tool"));
    const QString inner = home.file(QStringLiteral("Library/Caches/com.example.tool/deep/blob"));
    const QString log = home.file(QStringLiteral("Library/Logs/tool.log"));
    const QString ssh = home.file(QStringLiteral(".ssh/id_ed25519"));
    const QString icloud = home.file(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/a.txt"));
    const QString provider = home.file(QStringLiteral("Library/CloudStorage/Drive/b.txt"));

    CleanRequest request;
    request.targets = {target(inner),  target(log, 5), target(ssh),     target(folder),
                       target(log, 9), target(icloud), target(provider)};

    GuardLog guardLog;
    const QList<CleanTarget> unique = request.uniqueTargets();
    // The nested file leaves with its folder; of the two entries for one path the first stays.
    EXPECT_EQ(pathsOf(unique), (QStringList{log, folder}));
    EXPECT_EQ(unique[0].size, 5);
    EXPECT_NE(target(log, 5), target(log, 9));
    const QStringList logged = GuardLog::take();
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("guard kept ") + ssh + QStringLiteral(": ")));

    EXPECT_EQ(pathsOf(request.guardedTargets()), QStringList{ssh});
    EXPECT_TRUE(GuardLog::take().isEmpty()) << "only the list that drops a target says so";
}

TEST(CleanRequest, AnApplicationInTheRequestLetsItsAppleDataGo)
{
    test::TestHome home;
    const QString data = home.dir(QStringLiteral("Library/Caches/com.apple.Music"));
    const struct {
        const char* bundle;
        bool dataMoves;
    } cases[] = {
        {"Applications/Music.app", true},
        {"Applications/Music.APP", false}, // the extension must be exactly "app"
        {"Applications/Music.bundle", false},
    };
    for (const auto& c : cases) {
        const QString bundle = home.app(QString::fromUtf8(c.bundle), QStringLiteral("com.apple.Music"));
        const QList<CleanTarget> targets{target(bundle), target(data)};
        EXPECT_EQ(CleanRequest::uniqueTargets(targets).contains(target(data)), c.dataMoves) << c.bundle;
        EXPECT_EQ(CleanRequest::guardedTargets(targets).contains(target(data)), !c.dataMoves) << c.bundle;
    }
    // A bundle that cannot be read names no application.
    home.file(QStringLiteral("Applications/Broken.app/Contents/Info.plist"), "not a plist");
    EXPECT_TRUE(CleanRequest::removingApps({target(home.path(QStringLiteral("Applications/Broken.app")))}).isEmpty());
}

TEST(CleanRequest, ChunkedCutsInOrder)
{
    QList<int> list;
    for (int i = 0; i < 45; ++i)
        list << i;
    const struct {
        qsizetype length;
        qsizetype size;
        qsizetype chunks;
        qsizetype last;
    } cases[] = {
        {45, 2, 23, 1}, {45, 0, 45, 1}, {45, -3, 45, 1}, {45, 45, 1, 45}, {45, 100, 1, 45}, {4, 2, 2, 2}, {0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const QList<QList<int>> chunks = chunked(list.first(c.length), c.size);
        ASSERT_EQ(chunks.size(), c.chunks) << c.length << "/" << c.size;
        QList<int> joined;
        for (const QList<int>& chunk : chunks)
            joined << chunk;
        EXPECT_EQ(joined, list.first(c.length));
        if (!chunks.isEmpty()) {
            EXPECT_EQ(chunks.last().size(), c.last);
        }
    }
}

TEST(Preflight, NamesRunningApplicationsOnceAndSorted)
{
    test::TestHome home;
    const QString zeta =
        home.app(QStringLiteral("Applications/Z.app"), QStringLiteral("com.example.b"), QStringLiteral("Zeta"));
    const QString alpha =
        home.app(QStringLiteral("Applications/A.app"), QStringLiteral("com.example.a"), QStringLiteral("Alpha"));
    const QString nameless = home.dir(QStringLiteral("Applications/N.app"));
    home.plist(QStringLiteral("Applications/N.app/Contents/Info.plist"),
               {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.n")}});
    const RunningApps running = RunningApps::fromList({{11, zeta, QStringLiteral("com.example.b")},
                                                       {12, zeta, QStringLiteral("com.example.b")},
                                                       {13, alpha, QStringLiteral("com.example.a")},
                                                       {14, nameless, QStringLiteral("com.example.n")}});

    EXPECT_EQ(Preflight::runningApps(QStringList{QStringLiteral("com.example.b"), QStringLiteral("com.example.a"),
                                                 QStringLiteral("com.example.b")},
                                     running),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(Preflight::runningApps(QStringList{QStringLiteral("com.example.n")}, running),
              QStringList{QStringLiteral("com.example.n")});
    EXPECT_TRUE(Preflight::runningApps(QStringList{QStringLiteral("com.example.off")}, running).isEmpty());

    EXPECT_EQ(Preflight::message(QStringList{QStringLiteral("com.example.off")}, running), std::nullopt);
    EXPECT_EQ(
        Preflight::message(QStringList{QStringLiteral("com.example.a"), QStringLiteral("com.example.b")}, running),
        QStringLiteral("Alpha, Zeta이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요."));
}
