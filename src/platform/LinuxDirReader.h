// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DirReader.h"

namespace tidora {

/// The plain system calls; folders open without updating their access time where the kernel allows
/// it. Stateless; one shared instance serves every thread.
class LinuxDirReader : public DirReader {
public:
    static const LinuxDirReader& instance();

    int openDir(int parentFd, const char* name, std::string_view path) const override;
    long readEntries(int fd, char* buffer, std::size_t size) const override;
    int statAt(int dirFd, const char* name, struct stat* st) const override;
};

} // namespace tidora
