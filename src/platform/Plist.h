// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SafeRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace tidora {

/// Property lists of other products (XML or binary), read through SafeRead and turned into plain
/// Qt values: dictionary → QVariantMap, array → QVariantList, string → QString, integer → qint64,
/// real → double, boolean → bool, date → QDateTime (UTC), data → QByteArray, UID → quint64.
/// What would exhaust or abort the parser is refused before it is parsed (PlistShape), and the
/// conversion keeps to the same depth and budget on its own, so a list never costs more memory
/// than a small multiple of its size, nor more time. Any thread.
namespace Plist {

/// The value held by `data`; nothing when it is not a property list or is refused as above. Every
/// reader of other products' lists (bundles, preferences, device backups) comes through here. Its
/// time grows with the size of `data` only (PlistShape::Work); `steps`, when given, receives the
/// steps it took.
std::optional<QVariant> parse(const QByteArray& data, qint64* steps = nullptr);
/// The property list in the file at `path` (see SafeRead::file for which files are read at all).
std::optional<QVariant> read(const QString& path, qint64 limit = SafeRead::kDefaultLimit);
/// The same when its top level is a dictionary; nothing otherwise.
std::optional<QVariantMap> readDict(const QString& path, qint64 limit = SafeRead::kDefaultLimit);

/// The value under `key` when it is a string.
std::optional<QString> text(const QVariantMap& dict, const QString& key);
/// The value under `key` when it is an array of strings only (possibly empty).
std::optional<QStringList> texts(const QVariantMap& dict, const QString& key);

} // namespace Plist

} // namespace tidora
