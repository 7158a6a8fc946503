// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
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
/// Far more than years of clean-ups fill; a larger file in the history's place is not read but set
/// aside like an unreadable one.
inline constexpr qint64 kMaxFileBytes = 1LL << 30;

QByteArray encode(const QList<HistoryEntry>& entries);
/// The whole list, or nothing when any part of the data is not a valid history: one bad entry
/// rejects the file, so a half-read history never replaces a whole one. Parsed in place, without a
/// document tree, a window of a few hundred KB at a time: besides the entries it returns it needs
/// only that window and the parser's index of it, however long the file. A text that is not a list
/// of whole items is read again in one piece, which takes the text and its index whole, to judge
/// it exactly as before.
std::optional<QList<HistoryEntry>> decode(const QByteArray& data);
/// The same read from `fd` as it is parsed. A failed read gives nothing with its errno in
/// `readError` (0 otherwise): the file could not be read, which is not a file that is broken. So
/// does a file the parser cannot take at all (ENOMEM when memory runs out; EFBIG beyond 4 GB when
/// it has to be read in one piece).
std::optional<QList<HistoryEntry>> decode(int fd, int& readError);
/// The two readings `decode` chooses between, on their own, so each can be checked against the
/// other: windows of `window` bytes, the text handed over in pieces of varying size so that
/// windows end in every place, with nothing read again; and the text in one piece.
std::optional<QList<HistoryEntry>> decodeInWindows(const QByteArray& data, std::size_t window);
std::optional<QList<HistoryEntry>> decodeInOnePiece(const QByteArray& data);

/// Where an undecodable file is set aside: its name without the extension, then
/// ".broken-<unixSeconds>.json", in the same folder.
QString brokenCopyPath(const QString& file, qint64 unixSeconds);

/// Writes `data` to `file` in one step (temporary file in the same folder, synced, renamed over),
/// so a crash or a full disk leaves either the old content or the new, never a mix; never through a
/// link in the file's place (OwnFile::Writer). False on failure.
bool writeAtomically(const QString& file, const QByteArray& data);
/// The same with `encode(entries)`, written as it is encoded rather than held whole in memory.
bool writeAtomically(const QString& file, const QList<HistoryEntry>& entries);
} // namespace HistoryFile

} // namespace tidora
