// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace tidora {

/// Reader for the strings-table format (`"key" = "value";` with C comments and backslash escapes).
namespace StringsTable {
/// The table, or nothing when the text is not a well-formed table. Never throws. A key written
/// twice keeps its last value.
std::optional<QHash<QString, QString>> parse(const QByteArray& data);

/// One entry as written; `line` counts from 1.
struct Entry {
    QString key;
    QString value;
    int line = 0;
};
/// The entries in file order, repeats kept, so a checker can see a key written twice. Nothing when
/// the text is malformed; then `failedLine` (when given) receives the line where reading stopped, or
/// 0 when the bytes are no UTF-8 or UTF-16 text.
std::optional<QList<Entry>> entries(const QByteArray& data, int* failedLine = nullptr);
} // namespace StringsTable

} // namespace tidora
