// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tidora {

class ShadowCaster;

/// The keyboard focus ring of the whole application, in its own style: a soft accent line that
/// hugs the focused control's shape just outside its edge. It shows while the keyboard is in use
/// (from a Tab or an arrow key until the next click) and always around a text field that has the
/// focus. A control may name its corner radius (a capsule by default), or hand its ring to a part
/// of itself, such as a list whose current row is focused. Main thread; one for
/// the application, installed once.
class FocusRing : public QObject {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 3;

    static void install();
    static FocusRing* shared();

    /// The corner radius of `control`'s ring (otherwise a capsule).
    static void setRadius(QWidget* control, qreal radius);
    /// Draws `control`'s ring around `part` (one of its children, null for the control itself).
    static void setTarget(QWidget* control, QWidget* part);
    /// The widget the ring goes round at the moment, null while none is shown.
    QWidget* ringed() const;
    /// The keyboard has been used since the last click.
    bool keyboardInUse() const { return m_keyboard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void follow();

    bool m_keyboard = false;
    QPointer<ShadowCaster> m_ring;
};

} // namespace tidora
