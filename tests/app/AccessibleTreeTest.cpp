// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleContent.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/language/LanguagePresenter.h"
#include "features/review/ReviewStore.h"
#include "ui/Pressable.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// The window on a small home with something in every list, as a screen reader walks it.
class AccessibleTreeTest : public test::ShellTest {
protected:
    AccessibleTreeTest() : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        AppModel::setCurrent(&model);
        delegate.setEndAction([] {});
        window.resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~AccessibleTreeTest() override { AppModel::setCurrent(nullptr); }

    static bool hasAncestorWithRole(QAccessibleInterface* a, std::initializer_list<QAccessible::Role> roles)
    {
        for (QAccessibleInterface* p = a->parent(); p; p = p->parent())
            if (std::find(roles.begin(), roles.end(), p->role()) != roles.end())
                return true;
        return false;
    }

    /// What a reader would stumble on in the tree under `a`, one line each.
    static void check(QAccessibleInterface* a, QStringList& problems)
    {
        if (!a || !a->isValid() || a->state().invisible)
            return;
        const QAccessible::Role role = a->role();
        const QAccessible::State state = a->state();
        const QString name = a->text(QAccessible::Name).trimmed();
        QObject* object = a->object();
        const QString what = QStringLiteral("%1 (role %2, \"%3\")")
                                 .arg(QString::fromLatin1(object ? object->metaObject()->className() : "?"))
                                 .arg(int(role))
                                 .arg(name);
        const bool control = role == QAccessible::Button || role == QAccessible::CheckBox ||
                             role == QAccessible::Link || role == QAccessible::ListItem ||
                             role == QAccessible::PageTab || role == QAccessible::ComboBox;
        if ((state.focusable || control || role == QAccessible::List || role == QAccessible::Dialog) && name.isEmpty())
            problems << QStringLiteral("no name: ") + what;
        if (role == QAccessible::CheckBox && !state.checkable)
            problems << QStringLiteral("a check box without a checked state: ") + what;
        if (auto* button = qobject_cast<QAbstractButton*>(object);
            button && button->isCheckable() && role != QAccessible::CheckBox && role != QAccessible::RadioButton)
            problems << QStringLiteral("a toggle that does not read as one: ") + what;
        if (auto* pressable = qobject_cast<Pressable*>(object);
            pressable && pressable->kind() == Pressable::Kind::checkBox && role != QAccessible::CheckBox)
            problems << QStringLiteral("a check box that reads as something else: ") + what;
        if (state.focusable && (role == QAccessible::Client || role == QAccessible::Pane) && object &&
            object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow())
            problems << QStringLiteral("a focusable control that says nothing of what it is: ") + what;
        if (role == QAccessible::ListItem && !hasAncestorWithRole(a, {QAccessible::List, QAccessible::Table}))
            problems << QStringLiteral("a list item outside any list: ") + what;
        if (role == QAccessible::PageTab && !hasAncestorWithRole(a, {QAccessible::PageTabList}))
            problems << QStringLiteral("a tab outside any tab list: ") + what;
        if ((role == QAccessible::ProgressBar || role == QAccessible::Indicator) && !a->valueInterface())
            problems << QStringLiteral("a measure without its value: ") + what;
        for (int i = 0; i < a->childCount(); ++i)
            check(a->child(i), problems);
    }

    QStringList problemsNow()
    {
        QStringList problems;
        check(QAccessible::queryAccessibleInterface(&window), problems);
        return problems;
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

} // namespace

// Every pane, and the sheets over it, read as a screen reader reads them: every control named, a
// check box with its checked state, no role that contradicts what the control does.
TEST_F(AccessibleTreeTest, EveryPaneReadsWithNamesAndTrueRoles)
{
    for (const Pane pane : Panes::all()) {
        SCOPED_TRACE(Panes::rawValue(pane).toStdString());
        model.setPane(pane);
        ASSERT_TRUE(test::settle(model));
        const QStringList problems = problemsNow();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    // The confirmation sheet and the language sheet are named dialogs of named controls.
    model.setPane(Pane::caches);
    ASSERT_TRUE(test::settle(model));
    ASSERT_FALSE(model.caches().items().isEmpty()) << "the sample home has caches";
    CleanRequest request;
    request.title = QStringLiteral("Move the caches?");
    request.confirmLabel = QStringLiteral("Move");
    CleanTarget target;
    target.url = model.caches().items().first().url;
    target.size = 1;
    request.targets = {target};
    model.setRequest(request);
    ASSERT_TRUE(test::spinUntil([&] { return window.findChild<QDialog*>() != nullptr; }));
    test::applyLayouts();
    EXPECT_TRUE(problemsNow().isEmpty()) << problemsNow().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.findChild<QDialog*>())->text(QAccessible::Name),
              request.title);
    model.setRequest(std::nullopt);
    ASSERT_TRUE(
        test::spinUntil([&] { return !window.findChild<QDialog*>() || !window.findChild<QDialog*>()->isVisible(); }));

    model.setPickingLanguage(true);
    ASSERT_TRUE(test::spinUntil([&] { return window.languagePresenter()->sheet() != nullptr; }));
    test::applyLayouts();
    EXPECT_TRUE(problemsNow().isEmpty()) << problemsNow().join(QLatin1Char('\n')).toStdString();
    model.setPickingLanguage(false);
}

// The sidebar is a list of named items, the current one selected, each badge read after its pane's
// name; the selection follows the pane.
TEST_F(AccessibleTreeTest, TheSidebarIsAListWhoseItemsSayTheirFigures)
{
    model.setPane(Pane::caches);
    ASSERT_TRUE(test::settle(model));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.rootView()->sidebar());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), L("사이드바"));
    QStringList selected;
    QString cachesDescription;
    const std::function<void(QAccessibleInterface*)> items = [&](QAccessibleInterface* a) {
        if (a->role() == QAccessible::ListItem) {
            if (a->state().selected)
                selected << a->text(QAccessible::Name);
            if (a->text(QAccessible::Name) == Panes::title(Pane::caches))
                cachesDescription = a->text(QAccessible::Description);
        }
        for (int i = 0; i < a->childCount(); ++i)
            items(a->child(i));
    };
    items(list);
    EXPECT_EQ(selected, QStringList{Panes::title(Pane::caches)});
    EXPECT_FALSE(cachesDescription.isEmpty()) << "the caches' size is read with the row";
}
