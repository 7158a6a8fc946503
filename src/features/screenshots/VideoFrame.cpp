// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/VideoFrame.h"

#include <cerrno>
#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#if __has_include(<libavformat/avformat.h>) && __has_include(<libswscale/swscale.h>)
#define TIDORA_VIDEO_FRAMES 1
#include <dlfcn.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/macros.h>
#include <libswscale/swscale.h>
}
#endif

namespace tidora::VideoFrame {

bool Deadline::passed() const
{
    return (stop && stop->load(std::memory_order_relaxed)) || (clock && clock() >= at);
}

#ifdef TIDORA_VIDEO_FRAMES

namespace {

// Screen recordings are QuickTime movies: the one demuxer that reads them (it answers to all these
// names), and no other, so a playlist or a concat list posing as a .mov is never followed.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2";
// A picture larger than this is no screen; the still pictures keep the same bound.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
constexpr int kReadBuffer = 64 * 1024;
// Longer than any tile needs, short enough that a covering strip stays a small picture.
constexpr double kMaxSide = 8192;

// Every function used, each bound from its library by name.
#define TIDORA_AV_FUNCTIONS(X)                                                                                         \
    X(avutil, av_log_set_level)                                                                                        \
    X(avutil, av_malloc)                                                                                               \
    X(avutil, av_freep)                                                                                                \
    X(avutil, av_dict_set)                                                                                             \
    X(avutil, av_dict_free)                                                                                            \
    X(avutil, av_frame_alloc)                                                                                          \
    X(avutil, av_frame_free)                                                                                           \
    X(swscale, sws_getContext)                                                                                         \
    X(swscale, sws_scale)                                                                                              \
    X(swscale, sws_freeContext)                                                                                        \
    X(avcodec, avcodec_alloc_context3)                                                                                 \
    X(avcodec, avcodec_free_context)                                                                                   \
    X(avcodec, avcodec_parameters_to_context)                                                                          \
    X(avcodec, avcodec_open2)                                                                                          \
    X(avcodec, avcodec_send_packet)                                                                                    \
    X(avcodec, avcodec_receive_frame)                                                                                  \
    X(avcodec, av_packet_alloc)                                                                                        \
    X(avcodec, av_packet_free)                                                                                         \
    X(avcodec, av_packet_unref)                                                                                        \
    X(avformat, av_find_input_format)                                                                                  \
    X(avformat, avio_alloc_context)                                                                                    \
    X(avformat, avio_context_free)                                                                                     \
    X(avformat, avformat_alloc_context)                                                                                \
    X(avformat, avformat_open_input)                                                                                   \
    X(avformat, avformat_find_stream_info)                                                                             \
    X(avformat, avformat_close_input)                                                                                  \
    X(avformat, av_find_best_stream)                                                                                   \
    X(avformat, av_seek_frame)                                                                                         \
    X(avformat, av_read_frame)

struct Libraries {
#define TIDORA_AV_MEMBER(library, name) decltype(&::name) name = nullptr;
    TIDORA_AV_FUNCTIONS(TIDORA_AV_MEMBER)
#undef TIDORA_AV_MEMBER
    bool usable = false;
};

// The names the build read from the libraries it found, which the package also depends on; a build
// that read none opens the versions the headers describe.
#ifndef TIDORA_AVUTIL_SONAME
#define TIDORA_AVUTIL_SONAME "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)
#endif
#ifndef TIDORA_SWSCALE_SONAME
#define TIDORA_SWSCALE_SONAME "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)
#endif
#ifndef TIDORA_AVCODEC_SONAME
#define TIDORA_AVCODEC_SONAME "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)
#endif
#ifndef TIDORA_AVFORMAT_SONAME
#define TIDORA_AVFORMAT_SONAME "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)
#endif

// Loaded once, for the life of the process.
const Libraries& libraries()
{
    static const Libraries loaded = [] {
        Libraries av;
        void* avutil = ::dlopen(TIDORA_AVUTIL_SONAME, RTLD_NOW | RTLD_LOCAL);
        void* swscale = ::dlopen(TIDORA_SWSCALE_SONAME, RTLD_NOW | RTLD_LOCAL);
        void* avcodec = ::dlopen(TIDORA_AVCODEC_SONAME, RTLD_NOW | RTLD_LOCAL);
        void* avformat = ::dlopen(TIDORA_AVFORMAT_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!avutil || !swscale || !avcodec || !avformat)
            return av;
        bool all = true;
        const auto bind = [&all](void* library, auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(library, name));
            all = all && fn;
        };
#define TIDORA_AV_BIND(library, name) bind(library, av.name, #name);
        TIDORA_AV_FUNCTIONS(TIDORA_AV_BIND)
#undef TIDORA_AV_BIND
        av.usable = all;
        if (all)
            av.av_log_set_level(AV_LOG_QUIET); // a damaged recording is no news on the terminal
        return av;
    }();
    return loaded;
}

struct Source {
    int fd;
    const Deadline* deadline;
};

int readFile(void* opaque, uint8_t* buffer, int size)
{
    const auto* source = static_cast<const Source*>(opaque);
    if (source->deadline->passed())
        return AVERROR_EXIT;
    for (;;) {
        const ssize_t got = ::read(source->fd, buffer, size_t(size));
        if (got > 0)
            return int(got);
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

int64_t seekFile(void* opaque, int64_t offset, int whence)
{
    const auto* source = static_cast<const Source*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(source->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(source->fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

int interrupted(void* opaque)
{
    return static_cast<const Deadline*>(opaque)->passed() ? 1 : 0;
}

// Whatever else the container names (a data reference, a playlist entry) stays unopened.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// The libraries' objects, each freed the way its library wants.
struct Session {
    const Libraries& av;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;

    explicit Session(const Libraries& libraries) : av(libraries) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session()
    {
        av.sws_freeContext(scaler);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format); // leaves our own reader alone
        if (io) {
            av.av_freep(&io->buffer);
            av.avio_context_free(&io);
        }
    }
};

// Opens the file as a QuickTime movie through `source`; false for anything else.
bool open(Session& s, Source& source)
{
    auto* buffer = static_cast<uint8_t*>(s.av.av_malloc(kReadBuffer));
    if (!buffer)
        return false;
    s.io = s.av.avio_alloc_context(buffer, kReadBuffer, 0, &source, readFile, nullptr, seekFile);
    if (!s.io) {
        s.av.av_freep(&buffer);
        return false;
    }
    AVFormatContext* format = s.av.avformat_alloc_context();
    if (!format)
        return false;
    format->pb = s.io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback.callback = interrupted;
    format->interrupt_callback.opaque = const_cast<Deadline*>(source.deadline);
    format->io_open = refuseOpen;
    AVDictionary* options = nullptr;
    s.av.av_dict_set(&options, "format_whitelist", kContainers, 0);
    s.av.av_dict_set(&options, "protocol_whitelist", "file", 0);
    s.av.av_dict_set(&options, "enable_drefs", "0", 0);
    // Named, not probed: no other demuxer ever sees the bytes.
    const int opened = s.av.avformat_open_input(&format, nullptr, s.av.av_find_input_format("mov"), &options);
    s.av.av_dict_free(&options);
    if (opened < 0)
        return false; // the library freed `format`
    s.format = format;
    return s.av.avformat_find_stream_info(s.format, nullptr) >= 0;
}

// The first picture decoded from the key frame before a tenth of the recording, or from its start.
bool decodeOne(Session& s, const Deadline& deadline)
{
    const AVCodec* decoder = nullptr;
    const int stream = s.av.av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        return false;
    s.codec = s.av.avcodec_alloc_context3(decoder);
    if (!s.codec || s.av.avcodec_parameters_to_context(s.codec, s.format->streams[stream]->codecpar) < 0)
        return false;
    s.codec->thread_count = 1; // a tile is small; the pool already runs two
    s.codec->max_pixels = kMaxPixels;
    if (s.av.avcodec_open2(s.codec, decoder, nullptr) < 0)
        return false;
    s.packet = s.av.av_packet_alloc();
    s.frame = s.av.av_frame_alloc();
    if (!s.packet || !s.frame)
        return false;
    if (s.format->duration > 0) {
        const int64_t start = s.format->start_time == AV_NOPTS_VALUE ? 0 : s.format->start_time;
        if (s.av.av_seek_frame(s.format, -1, start + s.format->duration / 10, AVSEEK_FLAG_BACKWARD) < 0)
            s.av.av_seek_frame(s.format, -1, start, AVSEEK_FLAG_BACKWARD);
    }
    while (!deadline.passed()) {
        if (s.av.av_read_frame(s.format, s.packet) < 0) {
            if (deadline.passed())
                return false;
            // The end, or data past repair: what the decoder still holds.
            s.av.avcodec_send_packet(s.codec, nullptr);
            return s.av.avcodec_receive_frame(s.codec, s.frame) == 0;
        }
        const bool ours = s.packet->stream_index == stream;
        const int sent = ours ? s.av.avcodec_send_packet(s.codec, s.packet) : 0;
        s.av.av_packet_unref(s.packet);
        if (ours && (sent >= 0 || sent == AVERROR(EAGAIN)) && s.av.avcodec_receive_frame(s.codec, s.frame) == 0)
            return true;
    }
    return false;
}

// The decoded picture scaled to just cover `atLeast`, square pixels, as 0xffRRGGBB.
QImage picture(Session& s, QSize atLeast)
{
    const AVFrame* f = s.frame;
    if (f->width <= 0 || f->height <= 0 || int64_t(f->width) * f->height > kMaxPixels)
        return {};
    const AVRational aspect = f->sample_aspect_ratio;
    const double shownWidth = aspect.num > 0 && aspect.den > 0 ? f->width * double(aspect.num) / aspect.den : f->width;
    const double factor = std::max(atLeast.width() / shownWidth, atLeast.height() / double(f->height));
    // A frame, or a pixel shape, far from any screen's would cover the tile only at a length past
    // any picture or integer: the length stops at kMaxSide.
    const auto side = [factor](double length) {
        return std::max(1, int(std::min(std::ceil(length * factor), kMaxSide)));
    };
    const int width = side(shownWidth), height = side(f->height);
    s.scaler = s.av.sws_getContext(f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_RGB32,
                                   SWS_AREA, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    uint8_t* const planes[4] = {out.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(out.bytesPerLine()), 0, 0, 0};
    if (s.av.sws_scale(s.scaler, f->data, f->linesize, 0, f->height, planes, strides) != height)
        return {};
    return out;
}

} // namespace

bool available()
{
    return libraries().usable;
}

QImage grab(int fd, QSize atLeast, const Deadline& deadline)
{
    const Libraries& av = libraries();
    if (!av.usable || atLeast.isEmpty() || ::lseek(fd, 0, SEEK_SET) != 0)
        return {};
    Source source{fd, &deadline};
    Session session(av);
    if (!open(session, source) || !decodeOne(session, deadline))
        return {};
    return picture(session, atLeast);
}

#else

bool available()
{
    return false;
}

QImage grab(int, QSize, const Deadline&)
{
    return {};
}

#endif

} // namespace tidora::VideoFrame
