// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxDirReader.h"

#include "platform/SafeRead.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidora {

const LinuxDirReader& LinuxDirReader::instance()
{
    static const LinuxDirReader reader;
    return reader;
}

int LinuxDirReader::openDir(int parentFd, const char* name, std::string_view) const
{
    // Listing a folder would otherwise set its access time: a walk must not make what it measures
    // look used.
    return SafeRead::openAt(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
}

long LinuxDirReader::readEntries(int fd, char* buffer, std::size_t size) const
{
    // getdents64 directly: one call fills a large buffer where readdir would take 32 KiB at a time.
    return ::syscall(SYS_getdents64, fd, buffer, size);
}

int LinuxDirReader::statAt(int dirFd, const char* name, struct stat* st) const
{
    return ::fstatat(dirFd, name, st, AT_SYMLINK_NOFOLLOW);
}

} // namespace tidora
