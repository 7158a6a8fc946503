// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace tidora {

/// The .trashinfo record of the freedesktop.org Trash: "[Trash Info]", Path= (the original location
/// as bytes, percent-encoded) and DeletionDate= (local time, to the second). Pure functions.
namespace TrashInfoFile {

struct Record {
    QByteArray path; ///< decoded; absolute, or relative to the volume's top folder
    QDateTime deleted;
};

/// Percent-encodes every byte except ASCII letters, digits, "-", "_", ".", "~" and "/".
QByteArray encodePath(const QByteArray& raw);
/// Undoes any %XX; a malformed escape is kept as it stands.
QByteArray decodePath(const QByteArray& encoded);
QByteArray text(const QByteArray& path, const QDateTime& deleted);
/// Absent when the text has no [Trash Info] group or no Path key.
std::optional<Record> parse(const QByteArray& text);

} // namespace TrashInfoFile

} // namespace tidora
