// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/Localization.h"
#include "ui/ActivityIndicator.h"
#include "ui/GlassButton.h"
#include "ui/SymbolView.h"
#include "ui/ToastView.h"

#include "support/ClippedText.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace tidora;

class ToastViewTest : public tidora::test::UiTest {};

TEST_F(ToastViewTest, ContentFollowsTheStyleAndTheUndoEntry)
{
    struct Case {
        const char* name;
        Toast::Style style;
        bool undo;
        const char* symbol; // empty: a spinner
        int trailing;
    };
    const QList<Case> cases{
        {"success with undo", Toast::Style::success, true, "checkmark.circle.fill", 8},
        {"success without undo", Toast::Style::success, false, "checkmark.circle.fill", 18},
        {"warning with undo", Toast::Style::warning, true, "exclamationmark.triangle.fill", 8},
        {"progress", Toast::Style::progress, false, "", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastView view;
        view.resize(600, 80);
        view.setToast(Toast::make(QStringLiteral("메시지"), c.style,
                                  c.undo ? std::optional<QUuid>(QUuid::createUuid()) : std::nullopt));
        QWidget* capsule = view.capsule();
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->layout()->contentsMargins(), QMargins(16, 8, c.trailing, 8));
        const QList<GlassButton*> buttons = capsule->findChildren<GlassButton*>();
        EXPECT_EQ(buttons.size(), c.undo ? 1 : 0);
        if (c.undo) {
            EXPECT_EQ(buttons.first()->text(), L("되돌리기"));
        }
        const QList<SymbolView*> symbols = capsule->findChildren<SymbolView*>();
        const QList<ActivityIndicator*> spinners = capsule->findChildren<ActivityIndicator*>();
        if (*c.symbol) {
            ASSERT_EQ(symbols.size(), 1);
            EXPECT_EQ(symbols.first()->symbol(), QString::fromLatin1(c.symbol));
            EXPECT_TRUE(spinners.isEmpty());
        } else {
            EXPECT_TRUE(symbols.isEmpty());
            ASSERT_EQ(spinners.size(), 1);
            EXPECT_EQ(spinners.first()->indicatorSize(), ActivityIndicator::Size::small);
        }
    }
}

TEST_F(ToastViewTest, UndoReportsTheNoticesEntryEveryClick)
{
    ToastView view;
    view.resize(600, 80);
    const QUuid entry = QUuid::createUuid();
    view.setToast(Toast::make(QStringLiteral("옮겼어요"), Toast::Style::success, entry));
    view.show();
    QSignalSpy undo(&view, &ToastView::undoRequested);
    auto* button = view.capsule()->findChild<GlassButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_EQ(undo.count(), 2) << "the model ignores the second one, not the view";
    EXPECT_EQ(undo.first().first().toUuid(), entry);
}

TEST_F(ToastViewTest, HoverIsReportedSoTheCountdownCanPause)
{
    ToastView view;
    view.resize(600, 80);
    view.setToast(Toast::make(QStringLiteral("옮겼어요"), Toast::Style::success));
    view.show();
    QSignalSpy hovered(&view, &ToastView::hoveredChanged);
    QWidget* capsule = view.capsule();
    QEnterEvent enter(QPointF(5, 5), capsule->mapToGlobal(QPointF(5, 5)), capsule->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(capsule, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(capsule, &leave);
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_TRUE(hovered[0].first().toBool());
    EXPECT_FALSE(hovered[1].first().toBool());
}

// The keyboard on the undo button holds the notice as the pointer does, and the pause lasts while
// either rests on it. A reader reads the notice as an alert, by its message.
TEST_F(ToastViewTest, FocusHoldsTheNoticeLikeThePointerAndAReaderReadsAnAlert)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* view = new ToastView(&window);
    view->resize(600, 80);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setToast(Toast::make(QStringLiteral("옮겼어요"), Toast::Style::success, QUuid::createUuid()));
    QWidget* capsule = view->capsule();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(capsule);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::AlertMessage);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("옮겼어요"));

    auto* undo = capsule->findChild<GlassButton*>();
    ASSERT_TRUE(undo);
    QSignalSpy hovered(view, &ToastView::hoveredChanged);
    undo->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(hovered.count(), 1);
    EXPECT_TRUE(hovered.last().first().toBool());

    // The pointer comes and goes while the focus stays: still held.
    QEnterEvent enter(QPointF(5, 5), capsule->mapToGlobal(QPointF(5, 5)), capsule->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(capsule, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(capsule, &leave);
    EXPECT_EQ(hovered.count(), 1);

    other->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_FALSE(hovered.last().first().toBool());
}

TEST_F(ToastViewTest, ANewNoticeIsANewCapsuleAndNoneLeavesNothing)
{
    ToastView view;
    view.resize(600, 80);
    view.setToast(Toast::make(QStringLiteral("하나"), Toast::Style::success));
    QPointer<QWidget> first = view.capsule();
    view.setToast(Toast::make(QStringLiteral("둘"), Toast::Style::warning));
    EXPECT_NE(view.capsule(), first.data());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the old capsule went (at once, with motion off)";
    view.setToast(std::nullopt);
    EXPECT_EQ(view.capsule(), nullptr);
}

// The pointer rests on a notice that is replaced, or on a view that hides: the pause must end, or
// every later countdown would stay paused.
TEST_F(ToastViewTest, ReplacingOrHidingAHoveredNoticeEndsThePause)
{
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "hidden");
        ToastView view;
        view.resize(600, 80);
        view.setToast(Toast::make(QStringLiteral("하나"), Toast::Style::success));
        view.show();
        QSignalSpy hovered(&view, &ToastView::hoveredChanged);
        QWidget* capsule = view.capsule();
        QEnterEvent enter(QPointF(5, 5), capsule->mapToGlobal(QPointF(5, 5)), capsule->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(capsule, &enter);
        if (replace)
            view.setToast(Toast::make(QStringLiteral("둘"), Toast::Style::warning));
        else
            view.hide();
        ASSERT_GE(hovered.count(), 2);
        EXPECT_TRUE(hovered[0].first().toBool());
        EXPECT_FALSE(hovered[1].first().toBool());
    }
}

// A message longer than the window is wide wraps onto more lines in a taller capsule, cut nowhere.
TEST_F(ToastViewTest, ALongMessageWrapsInsteadOfBeingCut)
{
    QWidget window;
    window.resize(420, 300);
    auto* view = new ToastView(&window);
    window.show();
    view->setToast(Toast::make(QStringLiteral("Moved"), Toast::Style::warning));
    const int oneLine = view->sizeHint().height();
    view->setToast(
        Toast::make(QStringLiteral("The clean-up history could not be saved, so these items cannot be put back "
                                   "from Tidora; they are still in the Trash, where the file manager can "
                                   "restore them."),
                    Toast::Style::warning));
    view->setGeometry(QRect(QPoint(0, 0), view->sizeHint()));
    QWidget* capsule = view->capsule();
    ASSERT_TRUE(capsule);
    EXPECT_LE(view->width(), window.width());
    EXPECT_GT(view->height(), oneLine);
    for (const test::ClippedText& clip : test::clippedText(view))
        ADD_FAILURE() << test::describe(clip).toStdString();
}
