// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace tidora {

/// A transparent layer over a container that draws over everything inside it (a border over the
/// content) and stays on top as children are added. Never takes a click. Main thread; a child of
/// the container it covers.
class Overlay : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    static Overlay* over(QWidget* container, Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Overlay(QWidget* container, Painter painter);

    Painter m_painter;
};

} // namespace tidora
