// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/ActionBar.h"
#include "ui/GradientButton.h"
#include "ui/PanePage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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

// A fixed body does not scroll: its column fills the pane's height, so a part that scrolls on its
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
    for (const QScrollArea* area : page->findChildren<QScrollArea*>())
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    const QRect placed(part->mapTo(page, QPoint(0, 0)), part->size());
    EXPECT_EQ(placed.top(), 10);
    EXPECT_EQ(placed.bottom(), page->height() - 20 - 1);
    EXPECT_EQ(placed.width(), page->width());
}

// A window too short for a fixed body's parts at their smallest scrolls the body instead of piling
// the parts on each other: a wrapped text keeps the lines it needs at its width, the part that
// scrolls on its own keeps its least height, and nothing scrolls once the window is tall again.
TEST_F(PanePageTest, AFixedBodyScrollsOnlyInAWindowTooShortForItsParts)
{
    PanePage* page = build(Body::fixed);
    auto* text = new QLabel(QStringLiteral("words ").repeated(60));
    text->setWordWrap(true);
    page->column()->addWidget(text);
    auto* list = new QScrollArea;
    list->setMinimumHeight(120);
    page->column()->addWidget(list, 1);
    window.show();
    struct Case {
        int height;
        bool scrolls;
    };
    for (const Case c : {Case{900, false}, Case{160, true}, Case{900, false}}) {
        SCOPED_TRACE(c.height);
        window.resize(300, c.height);
        settle();
        const auto* body = page->findChild<QScrollArea*>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->verticalScrollBar()->maximum() > 0, c.scrolls);
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_GE(list->height(), 120);
        EXPECT_LE(text->geometry().bottom(), list->geometry().top());
    }
}
