// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleContent.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/caches/CachesView.h"
#include "features/clean/ConfirmSheet.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "platform/RunningApps.h"
#include "ui/CleanButton.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// Reads everything an interface offers, as a reader walking the tree does; with `deep`, its whole
/// subtree too.
void readAll(QAccessibleInterface* a, bool deep, int depth = 0)
{
    if (!a || !a->isValid() || depth > 80)
        return;
    (void)a->text(QAccessible::Name);
    (void)a->text(QAccessible::Description);
    (void)a->text(QAccessible::Value);
    (void)a->role();
    (void)a->state();
    (void)a->rect();
    (void)a->relations();
    if (QAccessibleInterface* focus = a->focusChild())
        (void)focus->text(QAccessible::Name);
    // A table counts only its cells as children; what else lies on it has no index there.
    if (QAccessibleInterface* parent = a->parent(); parent && !parent->tableInterface())
        (void)parent->indexOfChild(a);
    if (QAccessibleActionInterface* actions = a->actionInterface())
        (void)actions->actionNames();
    const int children = a->childCount();
    // A reader in another process asks by the count it had a moment ago, which may be one too many.
    EXPECT_EQ(a->child(children), nullptr) << a->object()->metaObject()->className();
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface* child = a->child(i);
        if (deep)
            readAll(child, true, depth + 1);
        else if (child)
            (void)child->role();
    }
}

/// The window on a small home while a reader walks the whole tree, and asks every widget for its
/// interface, on every turn of the loop.
class ReaderDuringChangesTest : public test::ShellTest {
protected:
    ReaderDuringChangesTest() : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        // Nothing of the sample home runs, whatever this machine runs.
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.review().setRunningSource([] { return RunningApps(); });
        AppModel::setCurrent(&model);
        delegate.setEndAction([] {});
        window.resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~ReaderDuringChangesTest() override { AppModel::setCurrent(nullptr); }

    /// Asks every widget there is for its interface and reads it all; and checks that no widget still
    /// names as its focus one that is gone (a reader asks the window for its focus at any moment).
    void readEverything()
    {
        const QWidgetList all = QApplication::allWidgets();
        const QSet<QWidget*> alive(all.begin(), all.end());
        for (QWidget* w : all) {
            ASSERT_TRUE(!w->focusWidget() || alive.contains(w->focusWidget()))
                << w->metaObject()->className() << " names a focus that is gone";
            readAll(QAccessible::queryAccessibleInterface(w), false);
        }
        readAll(QAccessible::queryAccessibleInterface(&window), true);
    }

    /// Spins the loop until `done`, reading everything on every turn.
    bool readWhile(const std::function<bool()>& done, int turns = 4000)
    {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // What the window's own loop does between turns: widgets let go of earlier are deleted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            readEverything();
            if (done())
                return true;
        }
        return false;
    }

    QAbstractButton* visibleButton(const QString& title) const
    {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text() == title)
                return b;
        return nullptr;
    }

    /// Presses `button` as a keyboard user does: focus, then Return.
    static void pressByKeyboard(QAbstractButton* button)
    {
        button->setFocus(Qt::TabFocusReason);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &down);
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

} // namespace

// A reader that walks the tree while panes change, a review runs and runs again, a clean-up moves
// files and a restore brings them back never meets a widget that is gone.
TEST_F(ReaderDuringChangesTest, NoQuestionLandsOnAGoneWidget)
{
    for (const Pane pane : Panes::all()) {
        model.setPane(pane);
        ASSERT_TRUE(readWhile([&] { return !test::modelBusy(model); })) << Panes::rawValue(pane).toStdString();
    }

    // A review, its group opened and closed, then "Review Again" from the keyboard, twice.
    model.setPane(Pane::review);
    ASSERT_TRUE(readWhile([&] { return !test::modelBusy(model); }));
    model.review().start(model);
    ASSERT_TRUE(readWhile([&] { return model.review().phase() == ReviewStore::Phase::done; }));
    ASSERT_FALSE(model.review().groups().isEmpty()) << "the sample home gives the review something";
    model.setReviewGroup(model.review().groups().first().id);
    ASSERT_TRUE(readWhile([] { return true; }, 50));
    model.setReviewGroup(std::nullopt);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(readWhile([&] { return visibleButton(L("다시 검토")) != nullptr; }));
        pressByKeyboard(visibleButton(L("다시 검토")));
        ASSERT_TRUE(readWhile([&] { return model.review().phase() == ReviewStore::Phase::done; }));
    }

    // A clean-up of the caches, confirmed from the keyboard.
    model.setPane(Pane::caches);
    ASSERT_TRUE(readWhile([&] { return model.caches().scanned() && !model.caches().isScanning(); }));
    const QString cache = model.caches().items().first().url;
    model.caches().setSelected(cache, true);

    QAbstractButton* clean = nullptr;
    ASSERT_TRUE(readWhile([&] {
        for (CachesView* view : window.findChildren<CachesView*>())
            if (view->isVisible())
                clean = view->cleanButton();
        return clean && clean->isEnabled() && clean->isVisible();
    }));
    pressByKeyboard(clean);
    ConfirmSheet* sheet = nullptr;
    ASSERT_TRUE(readWhile([&] { return (sheet = window.findChild<ConfirmSheet*>()) && sheet->isVisible(); }));
    auto* confirm = sheet->phaseView()->findChild<QAbstractButton*>(QStringLiteral("confirm"));
    ASSERT_TRUE(confirm);
    pressByKeyboard(confirm);
    ASSERT_TRUE(readWhile([&] { return !QFileInfo::exists(cache) && !model.request(); }));
    ASSERT_TRUE(readWhile([&] { return !model.history().entries().isEmpty(); }));

    // The restore, from the history pane's button.
    model.setPane(Pane::history);
    QAbstractButton* undo = nullptr;
    ASSERT_TRUE(readWhile([&] { return (undo = visibleButton(L("되돌리기"))) != nullptr; }));
    pressByKeyboard(undo);
    ASSERT_TRUE(readWhile([&] { return QFileInfo::exists(cache) && !test::modelBusy(model); }));
}
