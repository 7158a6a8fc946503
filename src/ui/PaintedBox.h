// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace tidora {

/// A plain container drawn by the function it is given (a card's fill and edge, a tint, a glass
/// capsule), its children laid out over that like in any widget. Main thread.
class PaintedBox : public QWidget {
public:
    /// Draws the box's whole rectangle; the painter smooths edges.
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    explicit PaintedBox(Painter painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};

} // namespace tidora
