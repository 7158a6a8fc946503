// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/WrappedText.h"

namespace tidora {

/// Plain text that wraps between words with extra room between its lines. Main thread.
class SpacedText : public WrappedText {
    Q_OBJECT
public:
    SpacedText(const QString& text, const QFont& font, const QColor& color, qreal extraLeading,
               QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    qreal layOut(QTextLayout& layout, int width) const override;

private:
    qreal m_leading;
};

} // namespace tidora
