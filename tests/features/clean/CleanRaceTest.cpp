// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"

#include "platform/TrashInfoFile.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QUuid>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace tidora;

namespace {

constexpr int kRaceTargets = 2000;

void fillFolder(const QString& dir, const QByteArray& content)
{
    QDir().mkpath(dir);
    const int folder = ::open(QFile::encodeName(dir).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kRaceTargets; ++i) {
        const int fd = ::openat(folder, QByteArray("f" + QByteArray::number(i)).constData(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    ::close(folder);
}

int countIn(const QString& dir)
{
    return int(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}

// Where every item in the home Trash came from, by its record.
QStringList trashedOrigins()
{
    QStringList origins;
    const QString info = LinuxTrash::homeTrash() + QStringLiteral("/info");
    for (const QString& name : QDir(info).entryList(QDir::Files)) {
        QFile f(info + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            if (const auto record = TrashInfoFile::parse(f.readAll()))
                origins << QFile::decodeName(record->path);
    }
    return origins;
}

// Where a round of the race stands. The counters are shared with the swapper thread; the rest is
// the main thread's.
struct RaceHold {
    qsizetype middle = 0;
    qsizetype reached = 0;
    std::atomic<bool> swapping{false};
    std::atomic<bool> holding{false};
    std::atomic<int> swapsWhileHeld{0};
    QPromise<void> swapped; ///< finished by the swapper after its second swap while the run waits
};

QCoro::Task<> raceChunkReached(RaceHold* hold, qsizetype chunk)
{
    ++hold->reached;
    hold->swapping = chunk > 0;
    if (chunk != hold->middle)
        co_return;
    hold->holding = true;
    auto swapped = hold->swapped.future();
    co_await swapped;
}

} // namespace

// Another user owns a folder on the way to the chosen caches and swaps it, over and over, for a link
// to a place the clean-up must never touch (someone else's home, one's own keys) while 2,000 chosen
// items move. Whatever the timing, only chosen items from the real folder reach the Trash.
TEST(CleanRace, AFolderSwappedForALinkNeverLeadsTheMoveElsewhere)
{
    test::RunHarness h;
    const QString outside = QStringLiteral(TIDORA_TEST_ROOT "/victim-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString keys = h.home.path(QStringLiteral(".ssh/keys"));
    const QString shared = h.home.dir(QStringLiteral("Library/Caches/com.example.shared"));
    const QString sub = shared + QStringLiteral("/sub");
    const QString swapped = shared + QStringLiteral("/swapped");
    fillFolder(outside, "victim");
    fillFolder(keys, "victim");

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QDir(sub).removeRecursively();
        fillFolder(sub, "chosen");
        ASSERT_TRUE(QFile::link(round % 2 ? keys : outside, swapped));
        if (::geteuid() == 0) { // the other user's link, as it would be
            ASSERT_EQ(::lchown(QFile::encodeName(swapped).constData(), 65534, 65534), 0);
        }

        // As the scan found them, before the swapping starts.
        QList<CleanTarget> targets;
        for (int i = 0; i < kRaceTargets; ++i)
            targets << test::RunHarness::target(sub + QStringLiteral("/f%1").arg(i), 4096);
        targets = CleanRequest::recordReviewed(targets);

        // The swapping starts once the first chunk has moved, and the run waits at its middle chunk
        // until the swapper has swapped twice more: whatever the guard keeps and however the threads
        // are scheduled, every round has swaps between a chunk that moved and the chunks after them.
        const qsizetype chunks = kRaceTargets / CleanRun::chunkSize(kRaceTargets);
        RaceHold hold;
        hold.middle = chunks / 2;
        hold.swapped.start();
        h.beforeChunk = [&hold](qsizetype chunk) { return raceChunkReached(&hold, chunk); };
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            const int dir = ::open(QFile::encodeName(shared).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            while (!stop.load()) {
                if (hold.swapping) {
                    const bool holding = hold.holding && hold.swapsWhileHeld < 2;
                    if (::renameat2(dir, "sub", dir, "swapped", RENAME_EXCHANGE) == 0 && holding &&
                        ++hold.swapsWhileHeld == 2)
                        hold.swapped.finish();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            ::close(dir);
        });
        const auto run = h.runToEnd(h.request(targets));
        stop = true;
        swapper.join();
        EXPECT_EQ(hold.swapsWhileHeld, 2) << "the folder was swapped while the run was moving";
        EXPECT_EQ(hold.reached, chunks) << "the run went on after the swaps, to its last chunk";
        // The real folder back under its name, and the link gone, so tidying never follows it.
        if (QFileInfo(sub).isSymLink()) {
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(sub).constData(), AT_FDCWD,
                                  QFile::encodeName(swapped).constData(), RENAME_EXCHANGE),
                      0);
        }
        ASSERT_TRUE(QFile::remove(swapped));

        EXPECT_EQ(countIn(outside), kRaceTargets) << "nothing left someone else's folder";
        EXPECT_EQ(countIn(keys), kRaceTargets) << "nothing left the keys";
        for (const QString& origin : trashedOrigins())
            ASSERT_TRUE(origin.startsWith(sub + QLatin1Char('/'))) << origin.toStdString();
        const QString trashFiles = LinuxTrash::homeTrash() + QStringLiteral("/files");
        for (const QString& name : QDir(trashFiles).entryList(QDir::Files)) {
            QFile f(trashFiles + QLatin1Char('/') + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ASSERT_EQ(f.readAll(), "chosen") << name.toStdString();
        }
        // Every target is accounted for: moved, or listed with its reason.
        const qsizetype moved = h.completed.last().size();
        EXPECT_EQ(moved + run->failures().size(), kRaceTargets);
        EXPECT_GE(moved, CleanRun::chunkSize(kRaceTargets)) << "the chunk before the swapping moved";
        QDir(trashFiles).removeRecursively();
        QDir(LinuxTrash::homeTrash() + QStringLiteral("/info")).removeRecursively();
    }
    QDir(outside).removeRecursively();
}
