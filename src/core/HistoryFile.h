#pragma once

#include "core/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tidora {

/// The history file's JSON: an array of entries, newest first, written compactly with keys in a fixed
/// order, dates as seconds since 2001-01-01 UTC, identifiers in upper case, and file numbers as exact
/// 64-bit integers (never through a double). Pure functions, any thread.
namespace HistoryFile {
/// 2001-01-01 00:00:00 UTC in milliseconds since 1970: dates are written as seconds since then.
inline constexpr qint64 kReferenceMs = 978307200000;
/// Beyond this many seconds the milliseconds no longer fit a signed 64-bit count.
inline constexpr double kMaxSeconds = 9.0e15;

QByteArray encode(const QList<HistoryEntry>& entries);
/// The whole list, or nothing when any part of the data is not a valid history: one bad entry
/// rejects the file, so a half-read history never replaces a whole one. Parsed in place, without a
/// document tree: while it runs it needs the text, the parser's index of it (about half the text
/// again) and the entries it returns; afterwards only the entries.
std::optional<QList<HistoryEntry>> decode(const QByteArray& data);
/// The same read from `fd`, whole, then parsed. A failed read gives nothing with its errno in
/// `readError` (0 otherwise): the file could not be read, which is not a file that is broken. So
/// does a file the parser cannot take at all (ENOMEM when memory runs out, EFBIG beyond 4 GB).
std::optional<QList<HistoryEntry>> decode(int fd, int& readError);

/// Where an undecodable file is set aside: its name without the extension, then
/// ".broken-<unixSeconds>.json", in the same folder.
QString brokenCopyPath(const QString& file, qint64 unixSeconds);

/// Writes `data` to `file` in one step (temporary file in the same folder, synced, renamed over),
/// so a crash or a full disk leaves either the old content or the new, never a mix. False on failure.
bool writeAtomically(const QString& file, const QByteArray& data);
/// The same with `encode(entries)`, written as it is encoded rather than held whole in memory.
bool writeAtomically(const QString& file, const QList<HistoryEntry>& entries);
} // namespace HistoryFile

} // namespace tidora
