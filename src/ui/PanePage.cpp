// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PanePage.h"

#include "ui/ActionBar.h"
#include "ui/EmptyStateView.h"
#include "ui/ScanningView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <limits>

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
    orderTabStops();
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
        orderTabStops();
    });
}

namespace {
// Whether `item` of a layout holds `w`, itself or inside a widget it lays out.
bool holds(QLayoutItem* item, const QWidget* w)
{
    if (QWidget* part = item->widget())
        return part == w || part->isAncestorOf(w);
    if (QLayout* inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i)
            if (holds(inner->itemAt(i), w))
                return true;
    }
    return false;
}
} // namespace

void PanePage::orderTabStops()
{
    const auto tabStop = [](const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    // The column's part that holds `w`, by its place from the top; -1 outside every part.
    const auto partOf = [this](const QWidget* w) {
        for (int i = 0; i < m_column->count(); ++i)
            if (holds(m_column->itemAt(i), w))
                return i;
        return -1;
    };
    struct Stop {
        QWidget* widget;
        int part;
    };
    QList<Stop> chain;
    QList<QWidget*> onBar;
    int part = -1;
    // One walk round the window's chain: the page's stops with their parts, the bar's in their order.
    for (QWidget* w = window()->nextInFocusChain(); w && w != window(); w = w->nextInFocusChain()) {
        if (!tabStop(w))
            continue;
        if (m_page->isAncestorOf(w)) {
            // A stop outside every part keeps to the one before it.
            const int own = partOf(w);
            part = own >= 0 ? own : part;
            chain << Stop{w, part};
        } else if (m_bar && m_bar->isAncestorOf(w)) {
            onBar << w;
            chain << Stop{w, std::numeric_limits<int>::max()};
        }
    }
    // Parts made later (rows that came with a scan) join the chain at its end: they go back to their
    // part, so the Tab key reads the page from the top, and the bar comes last.
    QList<Stop> ordered = chain;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Stop& a, const Stop& b) { return a.part < b.part; });
    if (std::equal(ordered.begin(), ordered.end(), chain.begin(), chain.end(),
                   [](const Stop& a, const Stop& b) { return a.widget == b.widget; }))
        return;
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1].widget, ordered[i].widget);
}

void PanePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBar();
}

} // namespace tidora
