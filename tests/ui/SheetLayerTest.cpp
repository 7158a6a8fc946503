// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/SheetLayer.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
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

namespace {
/// A plain view in one colour that counts how often it is drawn.
class PlainView : public QWidget {
public:
    QColor colour{30, 120, 200};
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};
} // namespace

// What lies behind the sheet comes from the pixels the window has drawn, so opening a sheet does not
// draw the window a second time; a change the window has not drawn yet still shows behind it.
TEST_F(SheetLayerTest, TheBackdropCopiesTheWindowWithWhatItStillOwes)
{
    window.hide();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a change not yet drawn" : "nothing pending");
        QMainWindow window;
        auto* view = new PlainView;
        window.setCentralWidget(view);
        window.resize(600, 400);
        window.show();
        ASSERT_TRUE(test::spinUntil([&] { return view->paints > 0 && window.windowHandle()->isExposed(); }));
        QCoreApplication::processEvents();
        if (changed) {
            view->colour = QColor(200, 40, 40);
            view->update();
        }
        const int before = view->paints;

        auto* sheet = new QDialog(&window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setFixedSize(200, 100);
        SheetLayer::open(sheet);
        SheetLayer* layer = SheetLayer::of(sheet);
        ASSERT_TRUE(layer);
        EXPECT_EQ(view->paints, before + (changed ? 1 : 0)) << "only what was owed is drawn";
        // Dimmed, the corner still shows the window's colour as it now is: blue before, red after.
        const QColor seen = layer->grab().toImage().pixelColor(4, 4);
        if (changed)
            EXPECT_GT(seen.red(), 2 * seen.blue());
        else
            EXPECT_GT(seen.blue(), 2 * seen.red());
        sheet->reject();
    }
}
