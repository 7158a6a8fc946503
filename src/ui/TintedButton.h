// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

#include <QColor>

namespace tidora {

/// A small capsule button, 28 points high, whose label, fill and rim are all one colour; the fill
/// deepens under the pointer and more while pressed. `clicked()` is the action. Main thread.
class TintedButton : public Pressable {
    Q_OBJECT
public:
    TintedButton(const QString& title, const QColor& color, const QString& symbol = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setColor(const QColor& color);
    /// Opacity of the fill now: 26 % pressed, 20 % hovered, 13 % at rest.
    qreal fillOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont labelFont() const;

    QColor m_color;
    QString m_symbol;
    qreal m_textScale;
};

} // namespace tidora
