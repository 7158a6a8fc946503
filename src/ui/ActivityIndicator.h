// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

class Loop;

/// The spinning indeterminate indicator of the desktop: grey spokes whose brightness runs round
/// once a second. Sizes follow the platform's control sizes. Stands still (one fixed frame) when
/// motion is off, and rests while hidden. Main thread.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    enum class Size { mini, small, regular, large };

    explicit ActivityIndicator(Size size = Size::regular, QWidget* parent = nullptr);

    /// The square side of an indicator of this size, in points.
    static qreal side(Size size);
    Size indicatorSize() const { return m_size; }
    /// Draws the spokes in `ink` (e.g. white on a filled button) instead of the desktop's grey.
    void setInk(const QColor& ink);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int spokes() const;

    Size m_size;
    qreal m_phase = 0;
    QColor m_ink;
    Loop* m_spin = nullptr;
};

} // namespace tidora
