// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <chrono>
#include <functional>

namespace tidora {

/// One picture of a screen recording, read by the system's FFmpeg libraries (loaded the first time a
/// recording needs one, so start-up skips their hundred-odd codec libraries). The libraries see only
/// the file handed in, read through our own handle, and only as a QuickTime/MP4 container: a playlist
/// or a concat list named .mov is refused, nothing the file names is opened, and the work stops at a
/// deadline. Blocking; any thread.
namespace VideoFrame {

using Clock = std::function<std::chrono::steady_clock::time_point()>;

/// When a frame is given up: once `clock` reaches `at`, or as soon as `stop` is set.
struct Deadline {
    std::chrono::steady_clock::time_point at;
    Clock clock;
    const std::atomic<bool>* stop = nullptr;

    bool passed() const;
};

/// Whether the libraries could be loaded.
bool available();

/// The picture about a tenth of the way into the recording open at `fd` (read from its start, left
/// open), scaled to just cover `atLeast` with its shape kept. Null when the libraries are missing, the
/// file is no QuickTime/MP4 recording with a picture they can decode, or the deadline passes first.
QImage grab(int fd, QSize atLeast, const Deadline& deadline);

} // namespace VideoFrame

} // namespace tidora
