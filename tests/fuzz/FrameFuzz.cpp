// SPDX-License-Identifier: GPL-3.0-or-later
// The recording frame reader under libFuzzer: any bytes, handed to the FFmpeg libraries as a .mov,
// must give a picture or nothing within the deadline, never a crash, a hang or another file opened.
// Built with clang on request:
//   cmake --build build --target tidora-frame-fuzz
//   build/tests/frame-fuzz -max_len=60000 -timeout=30 FINDINGS_DIR tests/fuzz/frames tests/demo/media
// The seeds: concat lists and HLS playlists posing as recordings (naming a path, or a neighbour by
// its name), a cut-off recording, its header alone, with its movie atom claiming 2 GB, and with a
// quarter of a billion samples claimed.
#include "features/screenshots/VideoFrame.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("recording.mov", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data, size) == ssize_t(size)) {
        using Clock = std::chrono::steady_clock;
        const tidora::VideoFrame::Deadline deadline{Clock::now() + std::chrono::seconds(5), [] { return Clock::now(); },
                                                    nullptr};
        tidora::VideoFrame::grab(fd, QSize(64, 40), deadline);
    }
    ::close(fd);
    return 0;
}
