// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

/// A small coloured tag: the text in the colour on a capsule of the colour at 15 %. The secondary
/// text colour gets secondary text on a grey capsule. Shrinks its text to 70 % before eliding, and
/// gives way down to half its text's width; the full text is its tooltip and accessible name. Main
/// thread.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    QColor foreground() const;
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
};

} // namespace tidora
