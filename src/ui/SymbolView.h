// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// One system symbol as a small widget: a square sized for a font of `points`, painted in a colour
/// (or a gradient over the square). It can bounce once, as symbols do to draw the eye. Main thread.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& name, qreal points, const QColor& color, QWidget* parent = nullptr);

    void setSymbol(const QString& name);
    QString symbol() const { return m_name; }
    void setColor(const QColor& color);
    void setBrush(const QBrush& brush);
    QColor color() const { return m_brush.color(); }
    void setBold(bool bold);
    void setPoints(qreal points);
    /// A short upward bounce (nothing when motion is off).
    void bounce();
    /// Spins continuously about the centre while `on` (the rotate effect).
    void setSpinning(bool on);
    bool isSpinning() const { return m_spinning; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_points;
    QBrush m_brush;
    bool m_bold = false;
    bool m_spinning = false;
    AnimatedValue* m_bounce;
    AnimatedValue* m_angle;
};

} // namespace tidora
