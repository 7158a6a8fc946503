// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tidora {

/// Plain text that wraps to its width with extra room between its lines, drawn from the top
/// leading corner; its height follows its width. Main thread.
class SpacedText : public QWidget {
    Q_OBJECT
public:
    SpacedText(const QString& text, const QFont& font, const QColor& color, qreal extraLeading,
               QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Lays the text out in `width`; calls `line` with each line's text range and top.
    template <typename Line> qreal layOut(qreal width, Line line) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_leading;
};

} // namespace tidora
