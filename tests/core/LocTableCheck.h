// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace tidora::test::LocTableCheck {

enum class Fault {
    unreadable,      // the file is no strings table
    unknownLanguage, // named after no interface language, or Korean (which needs no table)
    missing,         // a key the code uses has no entry
    empty,           // an entry with an empty translation (shown as if missing)
    stale,           // an entry no code uses
    duplicate,       // a key written twice (the later line wins silently)
    placeholders,    // the translation's %1$@ … differ from the key's
    strayPercent,    // a % in the translation that is neither a placeholder nor in the key
    korean,          // Korean text left in the translation
    plural,          // a count's plural block is missing, unreadable, lacks a form or has a foreign one
};

struct Problem {
    QString table; // language code: "en", "ja", …
    QString key;
    Fault fault;
    QString detail;
    int line = 0; // of the entry in the table, when it has one
};

/// Keys the code uses, each with the first place that uses it.
using UsedKeys = QMap<QString, QString>;
/// Keys handed counts, each with the value numbers that are counts (1 for "%1$@").
using CountKeys = QMap<QString, QList<int>>;

/// The plural forms ICU knows for a language ("one", "few", "many", "other" …), sorted.
QStringList pluralForms(const QString& code);

/// Everything wrong with the strings table `data` shipped for `code`, in table order. The Korean
/// table holds only the few entries that differ from their keys, so it lacks nothing.
QList<Problem> check(const QString& code, const QByteArray& data, const UsedKeys& used,
                     const CountKeys& counts = {});

/// A report to act on: per table, the lines to paste, the lines to remove and the entries to mend.
QString report(const QList<Problem>& problems, const UsedKeys& used);

} // namespace tidora::test::LocTableCheck
