// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToastView.h"

#include "core/Localization.h"
#include "ui/Accessible.h"
#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/GlassButton.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/PaintedBox.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tidora {

namespace {
// Shows one notice at a time, as a capsule widget built anew whenever the toast changes. setToast
// retires the old capsule, makeCapsule builds the next one, and place sizes it and sets its
// shadow, again on each resize. The event filter turns pointer and focus events into two flags
// that setHovered merges into one signal. m_capsule refers to the current capsule only; a leaving
// one stays a child of the view until its animation ends, and its events no longer count.
const Spring kMove{0.4, 0.85};

} // namespace

ToastView::ToastView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ToastView::sizeHint() const
{
    // Without a capsule the hint is 48 by 78: 0 + 2 * 24 wide and 40 + 8 + 30 high.
    const QSize capsule =
        m_capsule ? capsuleSize(m_capsule, parentWidget() ? parentWidget()->width() : 0) : QSize(0, 40);
    return QSize(capsule.width() + 2 * kSideRoom, capsule.height() + kTopRoom + kBottomRoom);
}

QSize ToastView::capsuleSize(const QWidget* capsule, int room)
{
    // A message longer than the room wraps onto more lines instead of being cut off.
    const QSize s = capsule->sizeHint();
    // A room of 300 leaves 300 - 48 = 252, so a capsule that wants 400 gets 252 and one that wants
    // 200 keeps it. A room of 0 sets no limit.
    const int w = room > 0 ? std::min(s.width(), std::max(0, room - 2 * kSideRoom)) : s.width();
    const int h = w < s.width() && capsule->hasHeightForWidth() ? capsule->heightForWidth(w) : s.height();
    return {w, std::max(h, s.height())};
}

void ToastView::setToast(const std::optional<Toast>& toast)
{
    // An equal toast changes nothing, so an animation under way is not started again.
    if (toast == m_toast)
        return;
    // The same id with other content is an update: the capsule is swapped in place, with no
    // animation, no new alert and the hover flags kept.
    const bool sameNotice = toast && m_toast && toast->id == m_toast->id;
    m_toast = toast;
    if (!sameNotice)
        setHovered(false, false); // the pointer or the focus rested on the capsule that goes
    if (QWidget* old = m_capsule; old && !sameNotice) {
        // The leaving capsule fades out while shrinking to 96 %, then goes.
        old->removeEventFilter(this);
        // Mouse events pass through from here on, so the undo button of a notice that is going
        // can't be clicked.
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child of the leaving capsule, so it is deleted with it.
        auto* leave = new AnimatedValue(1, old);
        connect(leave, &AnimatedValue::changed, old, [old](qreal v) {
            LayerEffect::of(old)->setOpacity(std::clamp<qreal>(v, 0, 1));
            LayerEffect::of(old)->setScale(0.96 + 0.04 * v);
        });
        connect(leave, &AnimatedValue::finished, old, &QObject::deleteLater);
        leave->animateTo(0, kMove);
        m_capsule = nullptr;
    } else if (old) {
        // Deleted later rather than at once, because this call may come out of a click on the
        // capsule's own undo button.
        old->deleteLater();
        m_capsule = nullptr;
    }
    if (!toast) {
        updateGeometry();
        return;
    }
    QWidget* capsule = makeCapsule(*toast);
    m_capsule = capsule;
    // Must come before the entrance is set up: the drop below is worked out from the placed
    // height.
    place(capsule);
    capsule->show();
    if (!sameNotice)
        Accessible::alert(capsule);
    if (!sameNotice) {
        // It rises in from the bottom edge, fading in and growing from 94 %.
        auto* enter = new AnimatedValue(0, capsule);
        // For a capsule 40 high this is 70, so the distance given to the layer runs from 70 at 0
        // through 35 at 0.5 to 0 at 1.
        const qreal drop = capsule->height() + kBottomRoom;
        connect(enter, &AnimatedValue::changed, capsule, [capsule, drop](qreal v) {
            LayerEffect* layer = LayerEffect::of(capsule);
            layer->setEntrance(std::clamp<qreal>(v, 0, 1), drop * (1 - v));
            layer->setScale(0.94 + 0.06 * v);
        });
        // Only the animation goes; the capsule stays until the next toast.
        connect(enter, &AnimatedValue::finished, enter, &QObject::deleteLater);
        enter->animateTo(1, kMove);
    }
    updateGeometry();
}

QWidget* ToastView::makeCapsule(const Toast& toast)
{
    auto* capsule = new PaintedBox(
        [](QPainter& p, const QRectF& r) { Glass::paint(p, Shapes::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5))); }, this);
    capsule->setAttribute(Qt::WA_Hover);
    capsule->installEventFilter(this);
    Accessible::setRole(capsule, QAccessible::AlertMessage);
    auto* row = new QHBoxLayout(capsule);
    row->setSpacing(12);
    // The right margin is narrower when the undo button ends the row than when the message does.
    row->setContentsMargins(16, 8, toast.undoEntry ? 8 : 18, 8);
    switch (toast.style) {
    case Toast::Style::progress:
        row->addWidget(new ActivityIndicator(ActivityIndicator::Size::small), 0, Qt::AlignVCenter);
        break;
    case Toast::Style::success: {
        auto* symbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 15, Palette::mint());
        row->addWidget(symbol, 0, Qt::AlignVCenter);
        symbol->bounce();
        break;
    }
    case Toast::Style::warning: {
        auto* symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 15, Palette::amber());
        row->addWidget(symbol, 0, Qt::AlignVCenter);
        symbol->bounce();
        break;
    }
    }
    auto* message = Labels::make(toast.message, Fonts::system(13.5 * Fonts::textScale(), QFont::Medium),
                                 SystemColors::primary(), true);
    // The stretch gives spare width to the message; the symbol and the button have none.
    row->addWidget(message, 1, Qt::AlignVCenter);
    if (toast.undoEntry) {
        auto* undo = new GlassButton(L("되돌리기"), QStringLiteral("arrow.uturn.backward"));
        // Copied into the lambda, so a click reports the entry this capsule was built for,
        // whatever m_toast holds by then.
        const QUuid entry = *toast.undoEntry;
        connect(undo, &QAbstractButton::clicked, this, [this, entry] { Q_EMIT undoRequested(entry); });
        // A keyboard user on the button holds the notice as the pointer does.
        undo->installEventFilter(this);
        row->addWidget(undo, 0, Qt::AlignVCenter);
    }
    LayerEffect::of(capsule)->setShadows({}); // installed before the size is known; see place()
    capsule->setAccessibleName(toast.message);
    return capsule;
}

void ToastView::place(QWidget* capsule)
{
    // In a view 78 high, a capsule 40 high gets its top at 78 - 30 - 40 = 8, which is kTopRoom.
    const QSize s = capsuleSize(capsule, width());
    capsule->setGeometry((width() - s.width()) / 2, height() - kBottomRoom - s.height(), s.width(), s.height());
    // The rectangle and the corner radius, half the height, follow the capsule's size, so the
    // shadow is set again at each placement.
    LayerEffect::of(capsule)->setShadows(
        {{QRectF(capsule->rect()), s.height() / 2.0, Shadow{QColor::fromRgbF(0, 0, 0, 0.12f), 16, QPointF(0, 8)}}});
}

void ToastView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_capsule)
        place(m_capsule);
}

void ToastView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    setHovered(false, false);
}

// Signals only when "pointer or focus" as a whole changes. If the pointer leaves while the undo
// button has the focus, the flags change but nothing is emitted. Both flags are stored before the
// signal, so a slot that calls back in finds the new state.
void ToastView::setHovered(bool pointer, bool focus)
{
    const bool was = m_pointerIn || m_focusIn;
    m_pointerIn = pointer;
    m_focusIn = focus;
    if (was != (pointer || focus))
        Q_EMIT hoveredChanged(pointer || focus);
}

// Only watches: the events go on to their widgets. Each branch passes the other flag unchanged, so
// the pointer and the focus are tracked apart.
bool ToastView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_capsule) {
        if (event->type() == QEvent::Enter)
            setHovered(true, m_focusIn);
        else if (event->type() == QEvent::Leave)
            setHovered(false, m_focusIn);
    } else if (m_capsule && watched->parent() == m_capsule) {
        if (event->type() == QEvent::FocusIn)
            setHovered(m_pointerIn, true);
        else if (event->type() == QEvent::FocusOut)
            setHovered(m_pointerIn, false);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tidora
