// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tidora {

/// The applications LaunchServices knows on volumes that are not mounted now, read from its dump
/// and kept for 600 s on a steady clock (a change of the wall clock neither keeps a stale answer
/// nor throws away a fresh one). One lock guards the cache and is held while the tool runs, so a
/// second caller waits for the first one's answer instead of running the tool again. Any thread.
class OfflineApps {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    /// Reads the set anew; nothing when the dump cannot be had.
    using Reader = std::function<std::optional<QSet<QString>>()>;

    static constexpr std::chrono::seconds kFreshFor{600};
    /// The dump lists every bundle, type and claim LaunchServices knows, tens of megabytes on a Mac
    /// with many applications: far more than any other tool's answer, so it has a cap of its own.
    static constexpr qint64 kDumpLimit = 128LL * 1024 * 1024;
    static constexpr const char* kTool =
        "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister";

    explicit OfflineApps(
        Reader reader = [] { return read(std::chrono::seconds(30)); }, Clock clock = &std::chrono::steady_clock::now);

    /// The process-wide cache that the leftover searches share.
    static OfflineApps& shared();

    /// Lower-cased bundle identifiers; the cached set while it is fresh, else a new read (which
    /// replaces the cache only when it succeeds). Nothing when no set could be read. Blocking.
    std::optional<QSet<QString>> get();
    /// Drops the kept set: the next `get` reads anew (a test starts from a process without one).
    void forget();

    /// Runs `lsregister -dump` (its system path when present, else the name on PATH) and parses it.
    /// An empty dump is no answer: the tool always lists something, its own services at least.
    static std::optional<QSet<QString>> read(std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The identifiers listed after a "path:" line on an unmounted volume: a path below
    /// /Volumes/<name>/, or below a Linux volume parent (/media/$USER/<name>…), at least two levels deep
    /// whose volume folder does not exist (`exists`). Read as bytes, line by line: only the lines it uses become text.
    static QSet<QString> parse(QByteArrayView dump, const std::function<bool(const QString&)>& exists);
    static QSet<QString> parse(QByteArrayView dump, const std::function<bool(const QString&)>& exists,
                               const QStringList& volumeParents);

private:
    Reader m_reader;
    Clock m_clock;
    std::mutex m_lock;
    std::optional<std::pair<std::chrono::steady_clock::time_point, QSet<QString>>> m_cache;
};

} // namespace tidora
