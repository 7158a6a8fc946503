// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/VideoFrame.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotThumbs.h"
#include "features/screenshots/ThumbPool.h"

#include "support/ChildProcess.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tidora;
using Clock = std::chrono::steady_clock;

namespace {

const QString kRecording = QStringLiteral(TIDORA_SOURCE_DIR "/tests/demo/media/screen-recording.mov");

QByteArray recording()
{
    QFile f(kRecording);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A clock that moves a tenth of a second each time it is read: whatever keeps the libraries busy
// meets the deadline after a fixed number of looks, however fast or busy the machine.
struct TickingClock {
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    Clock::time_point operator()() const { return Clock::time_point() + std::chrono::milliseconds(100) * ++*reads; }
};

VideoFrame::Deadline after(std::chrono::seconds budget, TickingClock clock = {})
{
    return {Clock::time_point() + budget, clock, nullptr};
}

QImage grab(const QString& path, const VideoFrame::Deadline& deadline)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QImage frame = VideoFrame::grab(fd, QSize(336, 208), deadline);
    ::close(fd);
    return frame;
}

// A session of the screenshots pane in a process of its own, started in the folder `args[0]`: it asks
// for the tiles of the files that follow up to "--then", waits until each has come back, asks for the
// rest and quits at once, leaving those to the picture pool's end. 0 when the first ones all came back
// without a picture.
int tilesThenQuit(const QStringList& args)
{
    if (!QDir::setCurrent(args.value(0)))
        return 4;
    ScreenshotsStore store;
    const qsizetype split = args.indexOf(QStringLiteral("--then"));
    const QStringList awaited = args.mid(1, split - 1), left = args.mid(split + 1);
    for (const QString& path : awaited)
        store.thumb(Shot{path, {}, 0, false}, 2);
    if (!test::spinUntil([&] { return store.thumbsPending() == 0; }, 50000))
        return 2;
    for (const QString& path : awaited)
        if (!store.thumbs().value(path).isNull())
            return 3;
    for (const QString& path : left)
        store.thumb(Shot{path, {}, 0, false}, 2);
    return 0;
}
const test::ChildRegistration quits("tiles-then-quit", &tilesThenQuit);

} // namespace

TEST(VideoFrame, RecordingsGiveAFrame)
{
    if (!VideoFrame::available())
        GTEST_SKIP() << "the FFmpeg libraries are not installed";
    const QImage tile = ShotThumbs::make(kRecording, 2);
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(tile.size(), QSize(336, 208));
    EXPECT_EQ(tile.devicePixelRatio(), 2);
}

// Containers made to hang or mislead the reader: playlists and concat lists posing as a .mov that name
// a FIFO nobody writes to (opening it would block for ever), cut-off and scrambled recordings. Each
// read finishes, and only a real recording can give a picture.
TEST(VideoFrame, HostileContainersFinishAndOpenNothingElse)
{
    if (!VideoFrame::available())
        GTEST_SKIP() << "the FFmpeg libraries are not installed";
    test::TestHome home;
    const QString fifo = home.path(QStringLiteral("Desktop/waiting.mp4"));
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("Desktop"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray fifoPath = QFile::encodeName(fifo);
    const QByteArray good = recording();
    ASSERT_FALSE(good.isEmpty());
    QByteArray scrambled = good;
    for (qsizetype at = good.indexOf("mdat") + 40; at < scrambled.size(); at += 7)
        scrambled[at] = char(scrambled[at] * 31 + 7);
    QByteArray hugeAtom = good;
    hugeAtom.replace(good.indexOf("moov") - 4, 4, QByteArray("\x7f\xff\xff\xff", 4)); // claims 2 GB

    enum Expect { Nothing, Either };
    const struct {
        const char* name;
        QByteArray content;
        Expect expect;
    } cases[] = {
        {"concat list", "ffconcat version 1.0\nfile '" + fifoPath + "'\n", Nothing},
        {"concat list naming a neighbour", "ffconcat version 1.0\nfile 'waiting.mp4'\n", Nothing},
        {"concat list through a protocol", "ffconcat version 1.0\nfile 'file:" + fifoPath + "'\n", Nothing},
        {"HLS playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + fifoPath + "\n#EXT-X-ENDLIST\n",
         Nothing},
        {"HLS playlist of URLs",
         "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nfile://" + fifoPath +
             "\n#EXTINF:10.0,\nhttp://127.0.0.1:9/x.ts\n#EXT-X-ENDLIST\n",
         Nothing},
        {"HLS playlist naming a neighbour", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nwaiting.mp4\n", Nothing},
        {"M3U list", "#EXTM3U\n" + fifoPath + "\n", Nothing},
        {"SDP description", "v=0\nc=IN IP4 127.0.0.1\nm=video 9 RTP/AVP 96\n", Nothing},
        {"only the file type", good.left(20), Nothing},
        {"cut inside the movie header", good.left(600), Nothing},
        {"cut inside the pictures", good.left(good.size() / 2), Either},
        {"scrambled pictures", scrambled, Either},
        {"a header claiming 2 GB", hugeAtom, Either},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            home.file(QStringLiteral("Desktop/Screen Recording %1.mov").arg(QLatin1String(c.name)), c.content);
        TickingClock clock;
        const QImage frame = grab(path, after(std::chrono::seconds(30), clock));
        if (c.expect == Nothing) {
            EXPECT_TRUE(frame.isNull());
        }
        EXPECT_LT(*clock.reads, 300) << "finished on its own, not at the deadline";
        EXPECT_TRUE(ShotThumbs::make(path, 2).isNull() || c.expect == Either);
    }
    // The FIFO itself named as a recording is never opened for reading.
    const QString pipe = home.path(QStringLiteral("Desktop/Screen Recording pipe.mov"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(ShotThumbs::make(pipe, 2).isNull());

    const QDir seeds(QStringLiteral(TIDORA_SOURCE_DIR "/tests/fuzz/frames"));
    ASSERT_FALSE(seeds.entryList(QDir::Files).isEmpty());
    for (const QString& name : seeds.entryList(QDir::Files))
        grab(seeds.filePath(name), after(std::chrono::seconds(30))); // finishes, whatever it gives
}

// Recordings that are playlists or concat lists naming a FIFO (with a name a media reader would take)
// beside them or by its full path, and the FIFO itself named as a recording, as the pane meets them
// from a program started in that folder: each tile comes back (as the file icon), and quitting with
// recordings still being read ends the process.
TEST(VideoFrame, PlaylistsNamingAFifoHoldUpNeitherTheTilesNorTheQuit)
{
    test::TestHome home;
    const QString desktop = home.dir(QStringLiteral("Desktop"));
    const QByteArray fifo = QFile::encodeName(desktop + QStringLiteral("/waiting.mp4"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(desktop + QStringLiteral("/Screen Recording fifo.mov")).constData(), 0600), 0);
    const auto hls = [](const QByteArray& entry) -> QByteArray {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + entry + "\n#EXT-X-ENDLIST\n";
    };
    QStringList args{
        desktop,
        home.file(QStringLiteral("Desktop/Screen Recording concat.mov"), "ffconcat version 1.0\nfile 'waiting.mp4'\n"),
        home.file(QStringLiteral("Desktop/Screen Recording concat path.mov"),
                  "ffconcat version 1.0\nfile '" + fifo + "'\n"),
        home.file(QStringLiteral("Desktop/Screen Recording hls.mov"), hls("waiting.mp4")),
        home.file(QStringLiteral("Desktop/Screen Recording hls path.mov"), hls(fifo)),
        home.file(QStringLiteral("Desktop/Screen Recording hls url.mov"), hls("file:" + fifo)),
        desktop + QStringLiteral("/Screen Recording fifo.mov"),
        QStringLiteral("--then"),
    };
    const QByteArray real = recording();
    ASSERT_FALSE(real.isEmpty());
    for (int i = 0; i < 8; ++i)
        args << home.file(QStringLiteral("Desktop/Screen Recording %1.mov").arg(i), real);

    QString errors;
    EXPECT_EQ(test::runChild("tiles-then-quit", args, false, &errors), 0) << errors.toStdString();
}

// The deadline is consulted while the libraries work: passed, or stopped from outside, there is no
// frame; with room, the same recording gives one.
TEST(VideoFrame, TheDeadlineStopsTheRead)
{
    if (!VideoFrame::available())
        GTEST_SKIP() << "the FFmpeg libraries are not installed";
    TickingClock roomy;
    EXPECT_FALSE(grab(kRecording, after(std::chrono::seconds(60), roomy)).isNull());
    ASSERT_GT(*roomy.reads, 0);
    const int needed = *roomy.reads;

    for (int budget : {0, needed / 2}) {
        SCOPED_TRACE(budget);
        const VideoFrame::Deadline tight{Clock::time_point() + std::chrono::milliseconds(100) * budget, TickingClock(),
                                         nullptr};
        EXPECT_TRUE(grab(kRecording, tight).isNull());
    }
    const std::atomic<bool> stopped{true};
    EXPECT_TRUE(grab(kRecording, {Clock::time_point::max(), TickingClock(), &stopped}).isNull());
}

// The end of the pool (the application quitting) raises its flag before waiting for its threads, so a
// read still going stops instead of holding up the quit; tiles not yet started are dropped.
TEST(VideoFrame, APoolEndingStopsItsReadsInsteadOfWaiting)
{
    std::atomic<bool> ending{false};
    auto pool = std::make_unique<ThumbPool>(ending);
    pool->setMaxThreadCount(1);
    // A read that nothing but the stop would end: its clock stands still.
    const VideoFrame::Deadline never{Clock::time_point::max(), [] { return Clock::time_point(); }, &ending};
    std::atomic<bool> started{false}, stopped{false}, queuedRan{false};
    pool->start([&] {
        started = true;
        while (!never.passed())
            std::this_thread::yield();
        stopped = true;
    });
    pool->start([&] { queuedRan = true; });
    ASSERT_TRUE(test::spinUntil([&] { return started.load(); }));
    pool.reset();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(queuedRan) << "a tile not yet started is dropped";
}
