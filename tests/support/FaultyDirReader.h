// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LinuxDirReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

namespace tidora::test {

/// The real system calls, with faults injected at chosen places: a folder that refuses to open (as
/// an unreadable one would for a normal user; CI runs as root), or a hook that runs just before a
/// folder is opened or an entry is read, to change the tree at exactly that moment.
class FaultyDirReader : public LinuxDirReader {
public:
    /// Opening the folder at `path` fails with `error`.
    void refuse(const QString& path, int error);
    /// `hook` runs once, right before the folder at `path` is opened.
    void beforeOpen(const QString& path, std::function<void()> hook);
    /// `hook` runs once, right before the entry called `name` is read (in any folder).
    void beforeStat(const QByteArray& name, std::function<void()> hook);
    int refusals() const;

    int openDir(int parentFd, const char* name, std::string_view path) const override;
    int statAt(int dirFd, const char* name, struct stat* st) const override;

private:
    mutable std::mutex m_lock;
    QHash<QByteArray, int> m_refused;
    mutable QHash<QByteArray, std::function<void()>> m_beforeOpen;
    mutable QHash<QByteArray, std::function<void()>> m_beforeStat;
    mutable int m_refusals = 0;
};

/// `du -s -l -B1 PATH`: the byte count every size must agree with.
qint64 duBytes(const QString& path);

/// A file whose name is raw bytes (e.g. not valid UTF-8) with `bytes` of data; returns its full name.
QByteArray rawFile(const QString& folder, const QByteArray& name, qint64 bytes = 4096);

} // namespace tidora::test
