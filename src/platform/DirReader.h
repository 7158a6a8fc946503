// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/stat.h>

namespace tidora {

/// The three calls every folder walk makes, behind an interface so a test can refuse a folder or make
/// an entry vanish at a chosen moment (CI runs as root, which reads every folder whatever its mode).
/// Implementations are called from several walk threads at once and keep no state of their own.
class DirReader {
public:
    virtual ~DirReader() = default;

    /// Opens the folder `name` inside `parentFd` (or the absolute `name` with AT_FDCWD) for reading,
    /// never through a symbolic link in its last component. `path` is the folder's full path.
    /// Returns the descriptor, or -1 with errno set.
    virtual int openDir(int parentFd, const char* name, std::string_view path) const = 0;
    /// Fills `buffer` with the next raw entries of the folder (getdents64 records); 0 at the end, -1 on error.
    virtual long readEntries(int fd, char* buffer, std::size_t size) const = 0;
    /// The entry's own status, links not followed; -1 with errno set (ENOENT when it just vanished).
    virtual int statAt(int dirFd, const char* name, struct stat* st) const = 0;
};

} // namespace tidora
