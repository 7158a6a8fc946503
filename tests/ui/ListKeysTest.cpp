// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/ActionBar.h"
#include "ui/FocusRing.h"
#include "ui/GradientButton.h"
#include "ui/ListKeys.h"
#include "ui/PanePage.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tidora;

namespace {

/// A list of rows, each a labelled box, laid out in `columns` columns.
class ListKeysTest : public test::UiTest {
protected:
    void build(int count, int columns)
    {
        list = new QWidget(&window);
        auto* grid = new QGridLayout(list);
        for (int i = 0; i < count; ++i) {
            auto* content = new QWidget;
            auto* line = new QVBoxLayout(content);
            auto* box = new SelectBox(false, false);
            QObject::connect(box, &SelectBox::clicked, box, [this, i] { toggled << i; });
            line->addWidget(box);
            line->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
            auto* row = new RowContainer(content);
            rows << row;
            grid->addWidget(row, i / columns, i % columns);
        }
        auto* column = new QVBoxLayout(&window);
        column->addWidget(list);
        ListKeys::install(list, QStringLiteral("Rows"));
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        list->setFocus(Qt::TabFocusReason);
    }

    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
    }

    int current() const { return int(rows.indexOf(ListKeys::of(list)->current())); }

    /// What a screen reader hears of `w`: its name, and whether it holds the focus.
    static std::pair<QString, bool> heard(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return {a->text(QAccessible::Name), bool(a->state().focused)};
    }

    QWidget window;
    QWidget* list = nullptr;
    QList<QWidget*> rows;
    QList<int> toggled;
};

} // namespace

// One column: the focus lands on the first row; Up and Down walk it and stop at the ends, Home and
// End jump; Space ticks the current row's box. A screen reader meets a list under its own name whose
// current row (named by its text) has the focus.
TEST_F(ListKeysTest, ArrowsWalkAColumnAndSpaceTicks)
{
    build(4, 1);
    EXPECT_EQ(current(), 0);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    EXPECT_EQ(a->role(), QAccessible::List);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Rows"));
    EXPECT_EQ(heard(rows[0]), std::make_pair(QStringLiteral("row 0"), true));
    struct Step {
        int key;
        int expected;
    };
    const Step steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 3},
                          {Qt::Key_Down, 3}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(current(), s.expected) << "after key " << s.key;
    }
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(toggled, QList<int>{1});
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Rows")) << "the list keeps its name";
    EXPECT_EQ(heard(rows[1]), std::make_pair(QStringLiteral("row 1"), true));
    EXPECT_FALSE(heard(rows[0]).second);
    EXPECT_EQ(QApplication::focusWidget(), list) << "the focus stays on the list";
}

// A grid of three columns: Left and Right go along the reading order, Up and Down to the row most
// nearly above or below.
TEST_F(ListKeysTest, ArrowsWalkAGridByPlace)
{
    build(7, 3);
    const struct {
        int key;
        int expected;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 4}, {Qt::Key_Down, 6},
                 {Qt::Key_Left, 5},  {Qt::Key_Up, 2},   {Qt::Key_Right, 3}};
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(current(), s.expected) << "after key " << s.key;
    }
}

// A bar floating over the bottom of the page hides what scrolls under it: walking down a long list
// keeps the current row above the bar, not merely inside the scroll area.
TEST(ListKeysScroll, TheCurrentRowStaysClearOfTheFloatingBar)
{
    QWidget window;
    auto* page = new PanePage(&window);
    auto* list = new QWidget;
    auto* rowsColumn = new QVBoxLayout(list);
    QList<QWidget*> rows;
    for (int i = 0; i < 30; ++i) {
        auto* row = new RowContainer(new QLabel(QStringLiteral("row %1").arg(i)));
        rows << row;
        rowsColumn->addWidget(row);
    }
    page->column()->addWidget(list);
    page->setActionBar(new ActionBar(QStringLiteral("bar"), {new GradientButton(QStringLiteral("Go"))}));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    ListKeys::install(list, QStringLiteral("Rows"));
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    list->setFocus(Qt::TabFocusReason);
    QWidget* bar = page->findChild<ActionBar*>();
    for (int i = 1; i < rows.size(); ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        const QRect row(rows[i]->mapTo(page, QPoint(0, 0)), rows[i]->size());
        ASSERT_LE(row.bottom(), bar->geometry().top()) << "row " << i << " under the bar";
        ASSERT_GE(row.top(), 0) << "row " << i << " above the page";
    }
}

// Page Down and Page Up move the current row by about the rows a page shows (never less than one),
// stop at the ends, and keep the new row in view.
TEST(ListKeysScroll, PageKeysMoveByAPage)
{
    QWidget window;
    auto* page = new PanePage(&window);
    auto* list = new QWidget;
    auto* rowsColumn = new QVBoxLayout(list);
    QList<QWidget*> rows;
    for (int i = 0; i < 40; ++i) {
        auto* row = new RowContainer(new QLabel(QStringLiteral("row %1").arg(i)));
        rows << row;
        rowsColumn->addWidget(row);
    }
    page->column()->addWidget(list);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    ListKeys::install(list, QStringLiteral("Rows"));
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    list->setFocus(Qt::TabFocusReason);
    const auto current = [&] { return int(rows.indexOf(ListKeys::of(list)->current())); };
    const auto press = [&](int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
    };
    const int pitch = rows[1]->y() - rows[0]->y();
    const int perPage = ListKeys::pageHeight(list) / pitch;
    ASSERT_GT(perPage, 2);
    ASSERT_EQ(current(), 0);
    press(Qt::Key_PageDown);
    const int first = current();
    EXPECT_GE(first, perPage - 2);
    EXPECT_LE(first, perPage);
    const QScrollArea* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QRect shown(rows[first]->mapTo(scroll->viewport(), QPoint(0, 0)), rows[first]->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the new row is in view";
    press(Qt::Key_PageDown);
    EXPECT_EQ(current(), 2 * first);
    press(Qt::Key_PageUp);
    EXPECT_EQ(current(), first);
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_PageDown);
    EXPECT_EQ(current(), rows.size() - 1) << "stops at the last row";
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_PageUp);
    EXPECT_EQ(current(), 0) << "stops at the first row";
}
