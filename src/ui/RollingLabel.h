// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tidora {

class RollingText;

/// A one-line label whose changed digits roll like a counter (a size or a count that changes).
/// Elided at the end when too long. Main thread.
class RollingLabel : public QWidget {
    Q_OBJECT
public:
    RollingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    /// How far the text may shrink to fit before it is elided (1: not at all).
    void setMinimumScale(qreal scale) { m_minScale = scale; }
    /// Shows the full text as tooltip.
    void setFullTextTip(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RollingText* m_text;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    qreal m_minScale = 1;
    bool m_tip = false;
};

} // namespace tidora
