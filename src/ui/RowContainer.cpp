// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RowContainer.h"

#include "ui/AnimatedValue.h"
#include "ui/PaintCache.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace tidora {

namespace {
// Paints a list row's plate from two animated shares, selection and hover, and passes the hover
// state on to widgets inside. Enter and leave events go through setHovered, which starts the hover
// fade and emits hoveredChanged; Pressable's selectedChanged drives the selection share. Both
// shares request a repaint at each step. A widget passed to observe gets a HoverLink, which finds
// the enclosing row by walking up the parents and listens to its signal.
const Spring kSelect{0.25, 1.0};

// Keeps one widget informed of the hover state of the row around it, across reparenting.
class HoverLink : public QObject {
public:
    // The link is a child of the widget it serves, so it is deleted with that widget and needs no
    // other owner.
    HoverLink(QWidget* widget, std::function<void(bool, bool)> onChange)
        : QObject(widget), m_widget(widget), m_onChange(std::move(onChange))
    {
        widget->installEventFilter(this);
        attach(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ParentChange reports a move of the widget itself. Show catches the case where an
        // ancestor was put into a row, which sends this widget no ParentChange.
        if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
            attach(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void attach(bool animated)
    {
        RowContainer* row = RowContainer::enclosing(m_widget);
        if (row != m_row) {
            // Without this, the row left behind would go on reporting its hover state here. A
            // destroyed row has already cleared the QPointer and its connections.
            if (m_row)
                disconnect(m_row, nullptr, this, nullptr);
            m_row = row;
            if (row)
                connect(row, &RowContainer::hoveredChanged, this, [this](bool h) { m_onChange(h, true); });
        }
        // Reported even when the row is the same, so a widget that is shown again starts from the
        // current state.
        m_onChange(m_row ? m_row->isHovered() : false, animated);
    }

    QWidget* m_widget;
    QPointer<RowContainer> m_row;
    std::function<void(bool, bool)> m_onChange;
};
} // namespace

RowContainer::RowContainer(QWidget* content, bool selected, QWidget* parent)
    : Pressable(Kind::listItem, parent), m_hover(new AnimatedValue(0, this)),
      m_selection(new AnimatedValue(selected ? 1 : 0, this))
{
    unsetCursor();
    setFocusRadius(12);
    // A button holds out for its full width; a row gives way to a narrow list, down to what its
    // content can shrink to (a wrapped or shortened text).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Set before the connection below, so the initial selection does not animate; m_selection
    // already starts at its final value.
    setSelected(selected);
    connect(this, &Pressable::selectedChanged, this,
            [this](bool chosen) { m_selection->animateTo(chosen ? 1 : 0, kSelect); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->setSpacing(0);
    connect(m_hover, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_selection, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    if (content)
        setContent(content);
}

void RowContainer::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content) {
        // The old content leaves the layout at once but is deleted from the event loop, so an
        // event handler of its own can still finish. Passing null leaves the row empty.
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

qreal RowContainer::selectedShare() const
{
    return m_selection->value();
}

qreal RowContainer::hoverShare() const
{
    return m_hover->value();
}

RowContainer* RowContainer::enclosing(const QWidget* widget)
{
    // The search starts at the parent, so a row passed in does not find itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* row = qobject_cast<RowContainer*>(w))
            return row;
    }
    return nullptr;
}

void RowContainer::observe(QWidget* widget, std::function<void(bool, bool)> onChange)
{
    new HoverLink(widget, std::move(onChange));
}

void RowContainer::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    // Stored before the signal, so a listener that calls isHovered() reads the new state.
    m_hovered = hovered;
    m_hover->animateTo(hovered ? 1 : 0, 150, QEasingCurve::OutCubic);
    Q_EMIT hoveredChanged(hovered);
}

void RowContainer::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    Pressable::enterEvent(event);
}

void RowContainer::leaveEvent(QEvent* event)
{
    setHovered(false);
    Pressable::leaveEvent(event);
}

void RowContainer::paintEvent(QPaintEvent*)
{
    const qreal sel = std::clamp<qreal>(m_selection->value(), 0, 1);
    // Hover gives way as selection grows, so the tints do not add up: full hover at selection 0.25
    // leaves 0.75, an opacity of 0.045 * 0.75 = 0.034. A fully selected row shows no hover tint.
    const qreal hover = std::clamp<qreal>(m_hover->value(), 0, 1) * (1 - sel);
    if (sel <= 0 && hover <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor hoverTint = Palette::withOpacity(SystemColors::primary(), 0.045 * hover);
    const QColor selectionTint = Palette::withOpacity(SystemColors::accent(), 0.09 * sel);
    // A selected row keeps its plate while the list around it repaints.
    PaintCache::draw(p, r,
                     QStringLiteral("row %1 %2")
                         .arg(hover > 0 ? PaintCache::colour(hoverTint) : QString(),
                              sel > 0 ? PaintCache::colour(selectionTint) : QString()),
                     [&](QPainter& q) {
                         const QPainterPath shape = Shapes::rounded(r, 12);
                         if (hover > 0)
                             q.fillPath(shape, hoverTint);
                         if (sel > 0)
                             q.fillPath(shape, selectionTint);
                     });
}

} // namespace tidora
