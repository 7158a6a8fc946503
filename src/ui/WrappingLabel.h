// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/WrappedText.h"

namespace tidora {

/// Plain text wrapped onto as many lines as its width calls for, between words where it can, else
/// anywhere: a word longer than the room it is given (a long compound, a larger desktop text) breaks
/// rather than widening its column past the window. Main thread.
class WrappingLabel : public WrappedText {
    Q_OBJECT

public:
    WrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    /// The text on one line.
    QSize sizeHint() const override;
    /// One line of no width: any width will do.
    QSize minimumSizeHint() const override;

protected:
    qreal layOut(QTextLayout& layout, int width) const override;
};

} // namespace tidora
