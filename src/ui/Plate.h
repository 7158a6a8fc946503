// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

/// A plain tinted rounded rectangle behind other content (search rows, list entries, boxes).
/// Main thread.
class Plate : public QWidget {
public:
    Plate(const QColor& fill, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius;
};

} // namespace tidora
