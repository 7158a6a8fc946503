// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tidora {

class Loop;

/// A soft light-violet band sweeping left to right across its area every 1.4 s, restarting from
/// the left whenever it is resized. It never takes a click and is not exposed to accessibility.
/// With motion off it rests in the middle. Main thread.
class ShimmerBand : public QWidget {
    Q_OBJECT
public:
    explicit ShimmerBand(QWidget* parent = nullptr);

    /// The band's width in an area `width` wide: 45 % of it, at least 40 points.
    static qreal bandWidth(qreal width);
    /// The band's centre at `phase` (0…1) of a sweep: from −w/2 to width + w/2.
    static qreal bandCentre(qreal width, double phase);
    static constexpr int kPeriodMs = 1400;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restart();

    double m_phase = 0.5;
    Loop* m_sweep;
};

/// Lets the band sweep through the drawn pixels of `view` (inside the glyphs of a text) while
/// `active`; inactive, the view draws exactly as before.
void shimmering(QWidget* view, bool active);

} // namespace tidora
