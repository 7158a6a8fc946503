// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SheetLayer.h"

#include "ui/AnimatedValue.h"
#include "ui/FocusKeeper.h"
#include "ui/Palette.h"
#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"
#include "ui/WindowPicture.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace tidora {

namespace {
constexpr int kFadeMs = 180;
// The sheet never touches the window's edges.
constexpr int kMargin = 16;

Shadow plateShadow()
{
    return Shadow{QColor::fromRgbF(0, 0, 0, 0.28f), 28, QPointF(0, 10)};
}
} // namespace

void SheetLayer::open(QDialog* sheet)
{
    QWidget* parent = sheet->parentWidget();
    // A window that is not on screen cannot show a sheet inside it: the sheet is a window then.
    if (!parent || qobject_cast<SheetLayer*>(parent) || !parent->window()->isVisible()) {
        sheet->open();
        return;
    }
    new SheetLayer(sheet, parent->window());
}

SheetLayer* SheetLayer::of(const QDialog* sheet)
{
    return sheet ? qobject_cast<SheetLayer*>(sheet->parentWidget()) : nullptr;
}

bool SheetLayer::isOpenIn(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    const auto layers = window->findChildren<SheetLayer*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(layers.begin(), layers.end(), [](const SheetLayer* l) { return !l->m_closing; });
}

SheetLayer::SheetLayer(QDialog* sheet, QWidget* window)
    : QWidget(window), m_sheet(sheet), m_window(window), m_focusBefore(window->focusWidget()),
      m_dim(new AnimatedValue(0, this))
{
    if (m_focusBefore)
        m_placeBefore = FocusKeeper::placeOf(m_focusBefore);
    static quint64 opened = 0;
    m_order = ++opened;
    setObjectName(QStringLiteral("sheetLayer"));
    // Everything behind is drawn once into a picture: the window behind a sheet neither repaints
    // under the fading dim nor takes input.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(cover());
    // The window has just drawn what lies behind: its pixels are copied, not drawn a second time.
    m_behind = WindowPicture::area(window, geometry());
    if (m_behind.isNull())
        m_behind = grabBehind();
    window->installEventFilter(this);
    connect(m_dim, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));

    // A child of the layer, no longer a window: no title bar, no frame, no window of its own.
    m_sheetFlags = sheet->windowFlags();
    const bool deleteOnClose = sheet->testAttribute(Qt::WA_DeleteOnClose);
    sheet->setParent(this, Qt::Widget);
    sheet->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    // The layer draws the rounded plate under it.
    sheet->setAutoFillBackground(false);
    sheet->installEventFilter(this);
    place();
    raise();
    show();
    m_dim->animateTo(1, kFadeMs, QEasingCurve::OutCubic);
    sheet->open();
    // The control the sheet chose (its default action), else its first.
    QWidget* chosen = sheet->focusWidget();
    if (chosen && chosen != sheet && sheet->isAncestorOf(chosen) && chosen->isVisible() && chosen->isEnabled())
        chosen->setFocus(Qt::OtherFocusReason);
    else if (!sheet->isAncestorOf(QApplication::focusWidget()))
        focusNextPrevChild(true);
}

SheetLayer::~SheetLayer() = default;

qreal SheetLayer::dim() const
{
    return std::clamp<qreal>(m_dim->value(), 0, 1);
}

QRect SheetLayer::cover() const
{
    if (!m_window)
        return {};
    QRect r = m_window->rect();
    // The menu bar stays usable (About, Quit) and is not dimmed.
    if (auto* main = qobject_cast<QMainWindow*>(m_window.data());
        main && main->menuWidget() && main->menuWidget()->isVisible())
        r.setTop(main->menuWidget()->geometry().bottom() + 1);
    return r;
}

QRect SheetLayer::sheetRect() const
{
    return m_sheet ? m_sheet->geometry() : QRect();
}

QPixmap SheetLayer::grabBehind() const
{
    const QRect area = geometry();
    const qreal dpr = devicePixelRatioF();
    QPixmap picture(area.size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(SystemColors::windowBackground());
    if (!m_window || area.isEmpty())
        return picture;
    QPainter p(&picture);
    // Bottom to top, as the window stacks its children; this layer and what lies above it stay out.
    for (QObject* child : m_window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == this)
            break;
        if (!w || w->isWindow() || !w->isVisible() || !w->geometry().intersects(area))
            continue;
        w->render(&p, w->pos() - area.topLeft(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return picture;
}

void SheetLayer::place()
{
    if (!m_sheet)
        return;
    const QSize size = m_sheet->size();
    // Centred across, a little above the middle, never past the top.
    const int x = (width() - size.width()) / 2;
    const int y = std::max(kMargin, (height() - size.height()) * 2 / 5);
    m_sheet->move(x, y);
    update();
}

bool SheetLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            setGeometry(cover());
            m_behind = grabBehind();
            place();
        } else if (event->type() == QEvent::ChildPolished && !m_closing) {
            // What the window shows later lies behind the sheet, unless it is another sheet.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && !qobject_cast<SheetLayer*>(child))
                restack();
        }
    } else if (watched == m_sheet) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            place();
            break;
        case QEvent::Hide:
            closed();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetLayer::restack()
{
    // Every open sheet above the window's content, the newest on top.
    auto layers = m_window->findChildren<SheetLayer*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(layers.begin(), layers.end(),
              [](const SheetLayer* a, const SheetLayer* b) { return a->m_order < b->m_order; });
    for (SheetLayer* layer : std::as_const(layers))
        layer->raise();
}

void SheetLayer::closed()
{
    if (m_closing)
        return;
    m_closing = true;
    // Back to the control that opened the sheet; when the sheet's work took it away (a clean-up
    // that leaves nothing to choose disables its button), to the one nearest to it.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (FocusKeeper* keeper = FocusKeeper::of(m_window); keeper && m_placeBefore)
        keeper->landNear(*m_placeBefore);
    if (m_sheet && !m_sheet->testAttribute(Qt::WA_DeleteOnClose)) {
        // Whoever keeps the sheet may open it again; it must not go with the layer.
        m_sheet->removeEventFilter(this);
        // A window of its own again, as it came, should it be opened without a layer.
        m_sheet->setParent(m_window, m_sheetFlags);
    }
    hide();
    deleteLater();
}

bool SheetLayer::focusNextPrevChild(bool next)
{
    if (!m_sheet)
        return QWidget::focusNextPrevChild(next);
    // Tab goes round the sheet's own controls and never out to the window behind.
    QWidget* from = QApplication::focusWidget();
    if (!from || !m_sheet->isAncestorOf(from))
        from = m_sheet;
    QWidget* w = from;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            break;
        if (m_sheet->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Nothing to tab to (a sheet that is working): the sheet itself keeps the keys.
    if (m_sheet->focusPolicy() == Qt::NoFocus)
        m_sheet->setFocusPolicy(Qt::ClickFocus);
    m_sheet->setFocus(Qt::OtherFocusReason);
    return true;
}

void SheetLayer::mousePressEvent(QMouseEvent* event)
{
    // A click beside the sheet goes nowhere.
    event->accept();
}

void SheetLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, m_behind);
    const qreal dim = this->dim();
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float((SystemColors::isDark() ? 0.45 : 0.22) * dim)));
    if (!m_sheet || !m_sheet->isVisible())
        return;
    const QRectF plate(sheetRect());
    // Faded through the painter: the shadow's picture stays the same while the dim changes.
    p.save();
    p.setOpacity(dim);
    plateShadow().paint(p, plate, kRadius);
    p.restore();
    const QPainterPath shape = Shapes::rounded(plate, kRadius);
    p.fillPath(shape, SystemColors::windowBackground());
    Shapes::strokeInside(p, plate, kRadius, Palette::withOpacity(SystemColors::primary(), 0.12), 0.5);
}

} // namespace tidora
