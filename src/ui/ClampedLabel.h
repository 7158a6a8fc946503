// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/WrappedText.h"

namespace tidora {

/// Plain text wrapped to its width onto at most `maxLines` lines (between words where it can, else
/// anywhere); a text that needs more is cut in the middle so its start and end stay readable. The
/// whole text is its tooltip. Main thread.
class ClampedLabel : public WrappedText {
    Q_OBJECT

public:
    ClampedLabel(const QString& text, int maxLines, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    /// The text as drawn at `width`.
    QString shownText(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    qreal layOut(QTextLayout& layout, int width) const override;

private:
    int lineCount(const QString& text, int width) const;

    int m_maxLines;
};

} // namespace tidora
