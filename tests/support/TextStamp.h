// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tidora::test {

/// The texts a picture shows, written down when it is made, so a test can tell when a table has
/// changed them since: one "key<TAB>text" line per table entry whose text a painted line is (with
/// any value in its placeholders), sorted and without repeats. Entries with plural blocks are left
/// out: their forms cannot be read back from one picture.
QStringList stampLines(const QStringList& painted, const QHash<QString, QString>& table);
/// The lines of a stamp that `table` no longer reads the same: the key is gone or its text changed.
QStringList staleLines(const QStringList& stamp, const QHash<QString, QString>& table);

} // namespace tidora::test
