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

} // namespace tidora::Graphemes
