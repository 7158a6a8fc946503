// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/ActionBar.h"
#include "ui/GradientButton.h"
#include "ui/PanePage.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tidora;

namespace {

using Body = PanePage::Body;

class PanePageTest : public test::UiTest {
protected:
    PanePage* build(Body body)
    {
        auto* page = new PanePage(&window, body);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.resize(500, 400);
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    /// The Tab stops after `from` in the window's chain, up to the first one met again.
    QList<QWidget*> chainFrom(QWidget* from) const
    {
        QList<QWidget*> stops{from};
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && window.isAncestorOf(w))
                stops << w;
        return stops;
    }

    QWidget window;
};

const Body kBodies[] = {Body::scrolling, Body::fixed};

} // namespace

// Whatever the body, a section that arrives after the bar (a scan's results, a card swapped in) is
// met by the Tab key before the bar's buttons, which stay last.
TEST_F(PanePageTest, TheBarStaysLastInTheTabOrderWhenSectionsArriveLater)
{
    for (const Body body : kBodies) {
        SCOPED_TRACE(body == Body::fixed ? "fixed" : "scrolling");
        PanePage* page = build(body);
        auto* first = new QPushButton(QStringLiteral("first"));
        page->column()->addWidget(first);
        auto* go = new GradientButton(QStringLiteral("Go"));
        page->setActionBar(new ActionBar(QStringLiteral("bar"), {go}));
        window.show();
        settle();

        auto* later = new QPushButton(QStringLiteral("later"));
        page->column()->addWidget(later);
        settle();
        EXPECT_EQ(chainFrom(first), (QList<QWidget*>{first, later, go}));

        window.hide();
        delete page;
        delete window.layout();
    }
}

// A fixed body has no scroll area: its column fills the pane's height, so a part that scrolls on its
// own gets exactly the room there is, inside the margins the pane sets.
TEST_F(PanePageTest, AFixedBodyFillsTheHeightWithoutScrolling)
{
    PanePage* page = build(Body::fixed);
    page->column()->setContentsMargins(0, 10, 0, 20);
    auto* part = new QWidget;
    page->column()->addWidget(part, 1);
    window.show();
    settle();

    EXPECT_FALSE(page->scrollArea());
    EXPECT_FALSE(page->findChild<QScrollArea*>());
    const QRect placed(part->mapTo(page, QPoint(0, 0)), part->size());
    EXPECT_EQ(placed.top(), 10);
    EXPECT_EQ(placed.bottom(), page->height() - 20 - 1);
    EXPECT_EQ(placed.width(), page->width());
}
