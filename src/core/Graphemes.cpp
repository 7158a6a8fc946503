// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Graphemes.h"

#include <QTextBoundaryFinder>

namespace tidora::Graphemes {

qsizetype count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<qsizetype> boundaries(const QString& text)
{
    QList<qsizetype> out{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        if (at > 0)
            out << at;
    return out;
}

} // namespace tidora::Graphemes
