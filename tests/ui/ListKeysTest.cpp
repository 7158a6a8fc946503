#include "UiTest.h"

#include "ui/FocusRing.h"
#include "ui/ListKeys.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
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
        ListKeys::install(list);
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

    QWidget window;
    QWidget* list = nullptr;
    QList<QWidget*> rows;
    QList<int> toggled;
};

} // namespace

// One column: the focus lands on the first row; Up and Down walk it and stop at the ends, Home and
// End jump; Space ticks the current row's box; the list reads out as its current row.
TEST_F(ListKeysTest, ArrowsWalkAColumnAndSpaceTicks)
{
    build(4, 1);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(list->accessibleName(), QStringLiteral("row 0"));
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
    EXPECT_EQ(list->accessibleName(), QStringLiteral("row 1"));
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
