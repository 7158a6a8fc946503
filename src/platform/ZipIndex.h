// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace tidora {

/// The names and uncompressed sizes of a ZIP archive's entries (ZIP64 included), read from the
/// end-of-central-directory records and the central directory alone: nothing is decompressed and no
/// local header is touched. All or nothing: any inconsistency gives no list at all, never part of
/// one. Stateless; any thread (blocking).
namespace ZipIndex {

struct Entry {
    /// As stored in the central directory; folders end in "/".
    QString name;
    /// Absent when the 32-bit field has all bits set (the size then lives in a ZIP64 field).
    std::optional<quint64> size;

    bool operator==(const Entry&) const = default;
};

inline constexpr qint64 kMinFileSize = 22;
/// The end record plus the longest comment it may carry.
inline constexpr qint64 kSearchWindow = 22 + 65535;
inline constexpr qint64 kLocatorSize = 20;
inline constexpr qint64 kZip64RecordSize = 56;
inline constexpr qint64 kMaxDirectory = 64'000'000;

/// The entries of the archive at `path` in central-directory order; empty when the directory states
/// none; nothing when the file cannot be read (only a regular file is opened, also behind a link,
/// without waiting and without touching its access time) or is not a consistent archive.
std::optional<QList<Entry>> sizedEntries(const QString& path);
/// The same on an open descriptor of a regular file, with positioned reads only.
std::optional<QList<Entry>> sizedEntries(int fd);

/// Called for each entry in directory order; the name is valid during the call only.
using Visitor = std::function<void(QStringView name, std::optional<quint64> size)>;
/// The entries of `sizedEntries` handed to `visitor` one by one, without a text of its own for
/// each, once the whole directory has proved consistent; false (and no call) when it has not.
bool visit(const QString& path, const Visitor& visitor);
bool visit(int fd, const Visitor& visitor);

/// An entry name's bytes as text: strict UTF-8, else, when `utf8Flag` (bit 11) is clear, strict
/// EUC-KR. An invalid byte fails; nothing is ever replaced.
std::optional<QString> decodeName(QByteArrayView bytes, bool utf8Flag);

} // namespace ZipIndex

} // namespace tidora
