// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

class AnimatedValue;

/// The desktop's on/off switch: a 38 × 22 capsule, accent-filled when on, with a white knob that
/// springs across. Checkable; `toggled(bool)` reports a change made by the user or by `setChecked`.
/// The access guide also uses it as a picture of the switch to look for (`setInteractive(false)`).
/// Main thread.
class SwitchToggle : public Pressable {
    Q_OBJECT
public:
    explicit SwitchToggle(bool on = false, QWidget* parent = nullptr);

    /// Without interaction it takes no clicks and no focus; only `setChecked` moves it.
    void setInteractive(bool interactive);
    /// Where the knob is drawn: 0 at the leading end, 1 at the trailing end.
    qreal knobPosition() const;

    QSize sizeHint() const override;

    static constexpr qreal kWidth = 38;
    static constexpr qreal kHeight = 22;
    static constexpr qreal kKnob = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    AnimatedValue* m_knob;
};

} // namespace tidora
