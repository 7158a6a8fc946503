// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tidora {

/// The large tinted card of the dashboards: content inset by `padding` on a plate of radius 24,
/// washed from the top-leading corner with the `tint` colours at 9 % fading to nothing at the
/// opposite corner, with a light rim over a separator hairline and a deeper shadow. Main thread.
class HeroCard : public QWidget {
    Q_OBJECT
public:
    HeroCard(const QList<QColor>& tint, qreal padding, QWidget* content = nullptr, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    void setContent(QWidget* content);
    void setTint(const QList<QColor>& tint);

    /// The wash's stops: every tint colour at 9 % in order, then clear, evenly spaced.
    static QGradientStops washStops(const QList<QColor>& tint);
    static constexpr qreal kRadius = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_tint;
    QVBoxLayout* m_body;
};

} // namespace tidora
