// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PanePage.h"

#include "ui/ActionBar.h"
#include "ui/EmptyStateView.h"
#include "ui/ScanningView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QTimer>

namespace tidora {

namespace {

// The page of a fixed body: it fills its scroll area's height, and is never shorter than its parts
// at their smallest for its width (wrapped texts whole, a list as short as it goes), so a short
// window scrolls the page rather than piling its parts on each other.
class FixedPage : public QWidget {
public:
    bool hasHeightForWidth() const override { return layout() != nullptr; }
    int heightForWidth(int width) const override
    {
        return layout() ? std::max(layout()->totalMinimumHeightForWidth(width), layout()->totalMinimumSize().height())
                        : -1;
    }
};

QScrollArea* scrollingPage(QWidget* page)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    return scroll;
}

} // namespace

PanePage::PanePage(QWidget* parent, Body body) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_page = body == Body::scrolling ? new QWidget : new FixedPage;
    m_page->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_page);
    m_column->setContentsMargins(28, 28, 28, 28 + 80);
    m_column->setSpacing(16);
    if (body == Body::scrolling) {
        m_scroll = scrollingPage(m_page);
        outer->addWidget(m_scroll);
    } else {
        outer->addWidget(scrollingPage(m_page));
    }
    // Sections made later join the Tab key's order after the bar; each new layout puts it last again.
    m_page->installEventFilter(this);
}

ScanningView* PanePage::scanningView() const
{
    return m_scanning;
}

EmptyStateView* PanePage::emptyView() const
{
    return m_empty;
}

void PanePage::setScanningView(ScanningView* view)
{
    m_scanning = view;
}

void PanePage::setEmptyView(EmptyStateView* view)
{
    m_empty = view;
}

void PanePage::setActionBar(ActionBar* bar, CleanButton* clean)
{
    m_bar = bar;
    m_clean = clean;
    bar->setParent(this);
    placeBar();
}

void PanePage::placeBar()
{
    if (!m_bar)
        return;
    const int h = m_bar->sizeHint().height();
    m_bar->setGeometry(0, height() - h, width(), h);
    m_bar->raise();
}

void PanePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeBar();
    orderBarLast();
}

bool PanePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::LayoutRequest)
        keepBarLast();
    return QWidget::eventFilter(watched, event);
}

void PanePage::keepBarLast()
{
    if (!m_bar || m_orderPending)
        return;
    m_orderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_orderPending = false;
        orderBarLast();
    });
}

void PanePage::orderBarLast()
{
    if (!m_bar)
        return;
    const auto tabStop = [](const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    QWidget* lastOnPage = nullptr;
    QList<QWidget*> onBar;
    // One walk round the window's chain: the page's last stop, and the bar's stops in their order.
    for (QWidget* w = window()->nextInFocusChain(); w && w != window(); w = w->nextInFocusChain()) {
        if (!tabStop(w))
            continue;
        if (m_page->isAncestorOf(w))
            lastOnPage = w;
        else if (m_bar->isAncestorOf(w))
            onBar << w;
    }
    if (!lastOnPage || onBar.isEmpty() || lastOnPage->nextInFocusChain() == onBar.first())
        return;
    QWidget* before = lastOnPage;
    for (QWidget* w : std::as_const(onBar)) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

void PanePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBar();
}

} // namespace tidora
