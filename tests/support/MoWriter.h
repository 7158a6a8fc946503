// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tidora::test {

/// One entry of a gettext catalogue written by `moBytes`: the msgid as gettext keeps it (a context
/// before "\x04", a plural's two ids apart by a NUL) and its translation (plural forms apart by NULs).
struct MoEntry {
    QByteArray original;
    QByteArray translation;
};

/// A GNU gettext .mo catalogue as msgfmt writes it: a header entry naming UTF-8 (unless `header` gives
/// another), then `entries` sorted by msgid; in the machine's little-endian order or, with
/// `bigEndian`, the other.
QByteArray moBytes(QList<MoEntry> entries, bool bigEndian = false,
                   const QByteArray& header = "Content-Type: text/plain; charset=UTF-8\n");

/// The same from msgid → translation texts.
QByteArray moTexts(const QList<std::pair<QString, QString>>& texts);

/// A catalogue whose first row is a UTF-8 header and whose `rows` further rows all name one text
/// `original` and one `translation`, each written once: a small file that makes a reader look at the
/// same long text over and over if it lets it.
QByteArray moSharedRows(quint32 rows, const QByteArray& original, const QByteArray& translation);

} // namespace tidora::test
