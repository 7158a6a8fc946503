// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tidora {

/// Plain-text labels in a given font and colour: every name a label shows is shown as typed, never
/// read as markup.
namespace Labels {
/// A wrapped one (`wrap`) asks for its text on one line, up to the room there is, and wraps where that
/// runs out: a title beside a stretch does not wrap at half the row.
QLabel* make(const QString& text, const QFont& font, const QColor& color, bool wrap = false, QWidget* parent = nullptr);
/// A wrapped label that keeps Qt's own guess of its lines: a centred text in a column of fixed width
/// (a sheet) reads as a balanced block, and is given the height of that guess.
QLabel* block(const QString& text, const QFont& font, const QColor& color);
void setColor(QLabel* label, const QColor& color);
/// A hand-drawn label that may cut its text short now shows `text`: the whole of it becomes the
/// label's tooltip and its name for a screen reader, and the label is measured and drawn again.
void textChanged(QWidget* label, const QString& text);
/// Text with **bold** runs: escaped, then only those runs are made bold.
QString boldMarkup(const QString& text);
/// A one-line label of a column `least` wide, or wider when its text needs more (a larger desktop
/// text): the column keeps its width where it can, and a figure in it is never cut.
QLabel* column(const QString& text, const QFont& font, const QColor& color, int least);
/// `icon` held so its middle lines up with the middle of the first line of a text in `textFont`
/// beside it (laid out top-aligned), however many lines that text wraps onto.
QWidget* alignedToFirstLine(QWidget* icon, const QFont& textFont);
} // namespace Labels

} // namespace tidora
