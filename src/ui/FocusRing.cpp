// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FocusRing.h"

#include "ui/ListKeys.h"
#include "ui/Palette.h"
#include "ui/ShadowCaster.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace tidora {

namespace {
// Watches every event of the application to track whether the keyboard is in use and where the
// focus is, and keeps at most one ring widget to match. Key presses, clicks and focus changes
// don't touch the ring's target directly: they queue follow(), which compares the current focus
// with the existing ring and keeps, removes or replaces it. Controls pass their wishes through two
// dynamic properties, read when a ring is built.
const char* const kRadius = "tidoraFocusRadius";
const char* const kTarget = "tidoraFocusTarget";

bool isTextInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Keys that move around the interface rather than type into it.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           ListKeys::movesCurrent(key);
}

/// The line itself: over the control's branch, following it as it moves and scrolls.
class Ring : public ShadowCaster {
public:
    Ring(QWidget* target, qreal radius) : ShadowCaster(target, radius, Shadow{}), m_radius(radius)
    {
        setObjectName(QStringLiteral("focusRing"));
        follow();
    }

protected:
    // The line's outer edge lies 3.5 outside the target, so a reach of 4 leaves room for it.
    qreal reach() const override { return FocusRing::kWidth + 1; }
    bool liesOver() const override { return true; }
    void paintAround(QPainter& p, const QRectF& target) override
    {
        const qreal half = FocusRing::kWidth / 2;
        const QRectF line = target.adjusted(-half - 0.5, -half - 0.5, half + 0.5, half + 0.5);
        // The line's centre runs 2 outside the target, so the corners grow by 2 to stay parallel.
        // A 100 by 30 control with radius 15 gives a 104 by 34 line with radius 17, also the cap
        // that half the shorter side sets.
        const qreal radius = std::min(m_radius + half + 0.5, std::min(line.width(), line.height()) / 2);
        p.setPen(QPen(Palette::withOpacity(SystemColors::accent(), 0.55), FocusRing::kWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Shapes::rounded(line, radius));
    }

private:
    qreal m_radius;
};
} // namespace

FocusRing::FocusRing() : QObject(qApp)
{
    qApp->installEventFilter(this);
}

void FocusRing::install()
{
    shared();
}

FocusRing* FocusRing::shared()
{
    // Owned by the application object; the guarded pointer turns null if that deletes it, and the
    // next call builds another.
    static QPointer<FocusRing> ring;
    if (!ring)
        ring = new FocusRing;
    return ring;
}

void FocusRing::setRadius(QWidget* control, qreal radius)
{
    control->setProperty(kRadius, radius);
}

void FocusRing::setTarget(QWidget* control, QWidget* part)
{
    // Held as a QPointer so that a part deleted later reads as null and the ring returns to the
    // control.
    control->setProperty(kTarget, QVariant::fromValue(QPointer<QWidget>(part)));
    // No focus event follows a change of target, so a control already focused has to be updated
    // here.
    if (control->hasFocus())
        shared()->follow();
}

QWidget* FocusRing::ringed() const
{
    return m_ring ? m_ring->target() : nullptr;
}

void FocusRing::follow()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus;
    if (focus) {
        // A part that is null or no longer inside the control is ignored.
        if (const auto part = focus->property(kTarget).value<QPointer<QWidget>>(); part && focus->isAncestorOf(part))
            target = part;
    }
    const bool shown = target && target->isVisible() && (focus->focusPolicy() & Qt::TabFocus) &&
                       (m_keyboard || isTextInput(focus)) && !target->isWindow();
    // Deleting also clears the guarded m_ring, so the check below goes on to build a new ring for
    // the new target.
    if (m_ring && (!shown || m_ring->target() != target))
        delete m_ring;
    if (!shown || m_ring)
        return;
    // The part's own radius wins over the one set on the focused control.
    const QVariant wanted = target->property(kRadius).isValid() ? target->property(kRadius) : focus->property(kRadius);
    // The capsule's radius is taken from the height at this moment and stays with the ring.
    const qreal radius = wanted.isValid() ? wanted.toReal() : target->height() / 2.0;
    m_ring = new Ring(target, radius);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboard && isNavigationKey(static_cast<QKeyEvent*>(event)->key())) {
            m_keyboard = true;
            // After the key has moved the focus.
            QTimer::singleShot(0, this, &FocusRing::follow);
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_keyboard) {
            m_keyboard = false;
            // Gone at once: a click may open a sheet that keeps a picture of the window behind it.
            if (m_ring && !isTextInput(QApplication::focusWidget()))
                m_ring->hide();
            // Deletes the ring hidden above, or keeps it if a text field has the focus by then.
            QTimer::singleShot(0, this, &FocusRing::follow);
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Queued because losing and gaining focus arrive as separate events; follow() then sees
        // where the focus settled.
        if (watched->isWidgetType())
            QTimer::singleShot(0, this, &FocusRing::follow);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tidora
