#include "UiTest.h"

#include "support/Spin.h"
#include "ui/SheetLayer.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tidora;

namespace {
// A window with a menu bar and a button, and a sheet with two buttons.
class SheetLayerTest : public test::UiTest {
protected:
    SheetLayerTest()
    {
        window.menuBar()->addMenu(QStringLiteral("Tidora"));
        behind = new QPushButton(QStringLiteral("behind"));
        window.setCentralWidget(behind);
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        behind->setFocus();

        sheet = new QDialog(&window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setFixedSize(400, 200);
        auto* column = new QVBoxLayout(sheet);
        first = new QPushButton(QStringLiteral("first"), sheet);
        second = new QPushButton(QStringLiteral("second"), sheet);
        column->addWidget(first);
        column->addWidget(second);
        QObject::connect(sheet, &QDialog::finished, sheet, [this] { ++finished; });
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_TRUE(to);
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to, &down);
    }

    QMainWindow window;
    QPushButton* behind;
    QPointer<QDialog> sheet;
    QPushButton* first;
    QPushButton* second;
    int finished = 0;
};
} // namespace

// Inside the window: no window of its own, over a layer that covers the content under the menu
// bar, centred across, and the window stays the application's only top-level window.
TEST_F(SheetLayerTest, OpensInsideItsWindow)
{
    SheetLayer::open(sheet);
    SheetLayer* layer = SheetLayer::of(sheet);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(sheet->isWindow());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(SheetLayer::isOpenIn(behind));
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += top->isVisible();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(layer->geometry().top(), window.menuBar()->geometry().bottom() + 1) << "the menu bar stays usable";
    EXPECT_EQ(layer->geometry().bottom(), window.rect().bottom());
    EXPECT_EQ(sheet->geometry().center().x(), layer->rect().center().x());
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << "the keys go to the sheet";

    // It follows its own size and the window's.
    sheet->setFixedSize(300, 260);
    window.resize(1000, 760);
    EXPECT_EQ(sheet->geometry().center().x(), layer->rect().center().x());
    EXPECT_GE(sheet->y(), 16);
}

TEST_F(SheetLayerTest, TabStaysInsideAndEscapeClosesAndGivesTheFocusBack)
{
    SheetLayer::open(sheet);
    first->setFocus();
    for (QWidget* expected : {static_cast<QWidget*>(second), static_cast<QWidget*>(first), static_cast<QWidget*>(second)}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), first);

    press(Qt::Key_Escape);
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(test::spinUntil([&] { return !sheet; })) << "a sheet that deletes itself on close goes";
    EXPECT_FALSE(SheetLayer::isOpenIn(behind));
    EXPECT_EQ(QApplication::focusWidget(), behind);
    EXPECT_TRUE(window.findChildren<SheetLayer*>().isEmpty() ||
                test::spinUntil([&] { return window.findChildren<SheetLayer*>().isEmpty(); }));
}

TEST_F(SheetLayerTest, ClicksBesideTheSheetReachNothingBehindIt)
{
    int clicks = 0;
    QObject::connect(behind, &QPushButton::clicked, behind, [&] { ++clicks; });
    SheetLayer::open(sheet);
    SheetLayer* layer = SheetLayer::of(sheet);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sheet->isVisible());
}

// A sheet opened over another lies above it; new content of the window stays behind both.
TEST_F(SheetLayerTest, ASecondSheetLiesOverTheFirst)
{
    SheetLayer::open(sheet);
    auto* about = new QDialog(&window);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setFixedSize(200, 100);
    SheetLayer::open(about);
    auto* later = new QWidget(&window);
    later->show();
    const QObjectList order = window.children();
    EXPECT_LT(order.indexOf(later), order.indexOf(SheetLayer::of(sheet)));
    EXPECT_LT(order.indexOf(SheetLayer::of(sheet)), order.indexOf(SheetLayer::of(about)));
    about->reject();
    EXPECT_TRUE(SheetLayer::isOpenIn(&window)) << "the first is still open";
}

// Without a window on screen to lie in, a sheet is a window of its own, as it always was.
TEST_F(SheetLayerTest, WithoutAWindowOnScreenASheetIsAWindowOfItsOwn)
{
    QWidget hidden;
    for (QDialog* sheet : {new QDialog, new QDialog(&hidden)}) {
        SheetLayer::open(sheet);
        EXPECT_TRUE(sheet->isWindow());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(SheetLayer::of(sheet));
        sheet->reject();
        if (!sheet->parent())
            delete sheet;
    }
}
