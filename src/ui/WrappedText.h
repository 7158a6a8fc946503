// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QTextLayout;

namespace tidora {

/// Plain text drawn over as many lines as its width calls for, from the top leading corner; its
/// height follows its width. A subclass decides how the lines fall (`layOut`). The text is its
/// name to a screen reader. Main thread.
class WrappedText : public QWidget {
    Q_OBJECT

public:
    QString text() const { return m_text; }
    void setText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    /// `withTooltip`: the whole text shows as a tooltip too, for texts that may be cut.
    WrappedText(const QString& text, const QFont& font, const QColor& color, bool withTooltip, QWidget* parent);

    /// Sets the text to draw at `width` into `layout` (which has the font), positions its lines
    /// and returns the height they take.
    virtual qreal layOut(QTextLayout& layout, int width) const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    bool m_withTooltip;
};

} // namespace tidora
