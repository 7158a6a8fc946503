// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace tidora {

/// Characters as a reader counts them. Stateless; any thread.
namespace Graphemes {

/// How many grapheme clusters `text` holds (an accented letter written in two code points is one).
qsizetype count(const QString& text);
/// The lengths, in UTF-16 units, that `text` can be cut to without splitting a character: 0 first,
/// `text.size()` last.
QList<qsizetype> boundaries(const QString& text);

} // namespace Graphemes

} // namespace tidora
