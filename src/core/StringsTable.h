#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace tidora {

/// Reader for the strings-table format (`"key" = "value";` with C comments and backslash escapes).
namespace StringsTable {
/// The table, or nothing when the text is not a well-formed table. Never throws.
std::optional<QHash<QString, QString>> parse(const QByteArray& data);
} // namespace StringsTable

} // namespace tidora
