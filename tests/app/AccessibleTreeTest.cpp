// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleContent.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/AppLanguage.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/language/LanguagePresenter.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewMarks.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/Accessible.h"
#include "ui/DesktopOpen.h"
#include "ui/Pressable.h"
#include "ui/RiskLook.h"
#include "ui/RowContainer.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// The window on a small home with something in every list, as a screen reader walks it.
class AccessibleTreeTest : public test::ShellTest {
protected:
    /// `more`: the home holds `fillMore`'s content too, there before the window first looks.
    explicit AccessibleTreeTest(bool more = false) : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        if (more)
            test::fillMore(home);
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
        if (role == QAccessible::CheckBox && (name == L("선택됨") || name == L("선택 안 됨")))
            problems << QStringLiteral("a check box named by its state, not by what it chooses: ") + what;
        if (const QString twice = saidTwice(name); !twice.isEmpty())
            problems << QStringLiteral("\"%1\" read twice: ").arg(twice) + what;
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* item = a->child(i);
            if (item && item->role() == QAccessible::ListItem && !item->state().invisible && !hasCheckBox(item) &&
                anyItemHasCheckBox(a) &&
                (item->state().selectable || item->text(QAccessible::Description).trimmed().isEmpty()))
                problems << QStringLiteral("a row without a box that does not say why: ") +
                                item->text(QAccessible::Name);
            check(item, problems);
        }
    }

    static bool hasCheckBox(QAccessibleInterface* a)
    {
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* c = a->child(i);
            if (!c || c->state().invisible)
                continue;
            if (c->role() == QAccessible::CheckBox || hasCheckBox(c))
                return true;
        }
        return false;
    }

    static bool anyItemHasCheckBox(QAccessibleInterface* list)
    {
        for (int i = 0; i < list->childCount(); ++i)
            if (QAccessibleInterface* c = list->child(i); c && c->role() == QAccessible::ListItem && hasCheckBox(c))
                return true;
        return false;
    }

    /// A sentence said again right after itself ("Safe to remove. Safe to remove."), or nothing.
    static QString saidTwice(const QString& text)
    {
        const QStringList sentences = text.split(QStringLiteral(". "));
        for (qsizetype i = 1; i < sentences.size(); ++i)
            if (!sentences[i].trimmed().isEmpty() && sentences[i].startsWith(sentences[i - 1].trimmed()))
                return sentences[i - 1];
        return {};
    }

    QStringList problemsNow()
    {
        QStringList problems;
        check(QAccessible::queryAccessibleInterface(&window), problems);
        return problems;
    }

    /// A clean-up of a while ago whose files are still in the Trash.
    static HistoryEntry cleanUp()
    {
        HistoryEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = QDateTime::currentDateTime().addDays(-1);
        entry.symbol = QStringLiteral("trash");
        entry.title = QStringLiteral("Caches");
        entry.detail = QStringLiteral("2 folders");
        TrashedFile file;
        file.original = QStringLiteral("/nowhere/cache");
        file.size = 4096;
        entry.files = {file};
        return entry;
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

/// The window on a home with pages taller than the window.
class AccessibleTreeFullTest : public AccessibleTreeTest {
protected:
    AccessibleTreeFullTest() : AccessibleTreeTest(true) {}
};

} // namespace

// Every pane, a finished review's groups and the sheets over them, read as a screen reader reads
// them: every control named (a check box by what it chooses, a row without a box with why), a check
// box with its checked state, no role that contradicts what the control does, nothing said twice.
TEST_F(AccessibleTreeFullTest, EveryPaneReadsWithNamesAndTrueRoles)
{
    ASSERT_TRUE(test::spinUntil([&] { return model.history().isLoaded(); }));
    model.history().upsert(cleanUp());
    for (const Pane pane : Panes::all()) {
        SCOPED_TRACE(Panes::rawValue(pane).toStdString());
        model.setPane(pane);
        ASSERT_TRUE(test::settle(model));
        const QStringList problems = problemsNow();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    // A finished review, each of its groups opened.
    model.setPane(Pane::review);
    model.review().start(model);
    ASSERT_TRUE(test::settle(model));
    ASSERT_FALSE(model.review().groups().isEmpty());
    for (const ReviewGroup& group : model.review().groups()) {
        SCOPED_TRACE(group.id.toStdString());
        model.setReviewGroup(group.id);
        ASSERT_TRUE(test::settle(model));
        const QStringList problems = problemsNow();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    model.setReviewGroup(std::nullopt);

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

// The history pane is a list of clean-ups: each row an item of it, named by its clean-up and date.
TEST_F(AccessibleTreeTest, HistoryRowsAreItemsOfAList)
{
    ASSERT_TRUE(test::spinUntil([&] { return model.history().isLoaded(); }));
    const HistoryEntry entry = cleanUp();
    model.history().upsert(entry);
    model.setPane(Pane::history);
    ASSERT_TRUE(test::settle(model));
    QStringList items;
    QString list;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        if (a->role() == QAccessible::ListItem && a->parent() && a->parent()->role() == QAccessible::List) {
            items << a->text(QAccessible::Name);
            list = a->parent()->text(QAccessible::Name);
        }
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window.rootView()->detail()));
    ASSERT_EQ(items.size(), 1) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.first().startsWith(entry.title)) << items.first().toStdString();
    EXPECT_EQ(list, Panes::title(Pane::history));
}

// In English, whose safe grade's summary begins with the grade's own words, every badge and every
// row that cannot be chosen says its grade once.
TEST_F(AccessibleTreeFullTest, EveryGradeIsReadOnce)
{
    loc.setLanguage(AppLanguage::en);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().startsWith(QStringLiteral("en-")); }));
    QStringList grades;
    for (const Pane pane : {Pane::caches, Pane::developer, Pane::settings}) {
        SCOPED_TRACE(Panes::rawValue(pane).toStdString());
        model.setPane(pane);
        ASSERT_TRUE(test::settle(model));
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
                const QString text = a->text(t);
                if (text.contains(Risks::label(Risk::safe)) || text.contains(Risks::label(Risk::check)))
                    grades << text;
                EXPECT_EQ(saidTwice(text), "") << text.toStdString();
            }
            for (int i = 0; i < a->childCount(); ++i)
                walk(a->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(window.rootView()->detail()));
    }
    EXPECT_FALSE(grades.isEmpty()) << "the panes read out grades";
}

// Help › How to Use Tidora and Open Trash, where no browser or file manager can be started, say so
// in a notice rather than doing nothing visible.
TEST_F(AccessibleTreeTest, AnActionThatCannotStartSaysSo)
{
    QStringList asked;
    DesktopOpen::setOpener([&](const QUrl& url) {
        asked << url.toString();
        return false;
    });
    const auto restore = qScopeGuard([] { DesktopOpen::setOpener(nullptr); });

    QAction* help = nullptr;
    for (QAction* action : window.menuBar()->findChildren<QAction*>())
        if (action->text() == L("Tidora 사용법"))
            help = action;
    ASSERT_TRUE(help);
    help->trigger();
    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->message, L("웹 브라우저를 열지 못했어요"));
    EXPECT_EQ(model.toast()->style, Toast::Style::warning);

    model.setPane(Pane::overview);
    ASSERT_TRUE(test::settle(model));
    QAbstractButton* open = nullptr;
    for (QAbstractButton* b : window.rootView()->detail()->findChildren<QAbstractButton*>())
        if (b->isVisible() && QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name) == L("휴지통 열기"))
            open = b;
    ASSERT_TRUE(open);
    open->click();
    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->message, L("파일 관리자를 열지 못했어요"));
    EXPECT_EQ(asked.size(), 2);
}

// Controls that look alike say what tells them apart: the caches of one application in different
// places, the buttons that show each large file, the links that show each leftover application's
// files. The review's size chips say the grade they count, the inspector says an item's grade once
// (in English the safe grade's sentence opens with its words), and Final Cut Pro's heading box says
// it chooses every library while no box inside a category card reads only as its state.
TEST_F(AccessibleTreeFullTest, AlikeControlsSayWhatTellsThemApart)
{
    loc.setLanguage(AppLanguage::en);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().startsWith(QStringLiteral("en-")); }));
    // Every interface under `a`, invisible ones too.
    const std::function<void(QAccessibleInterface*, QList<QAccessibleInterface*>&)> all =
        [&](QAccessibleInterface* a, QList<QAccessibleInterface*>& out) {
            out << a;
            for (int i = 0; i < a->childCount(); ++i)
                if (QAccessibleInterface* c = a->child(i))
                    all(c, out);
        };
    const auto read = [&] {
        QList<QAccessibleInterface*> out;
        all(QAccessible::queryAccessibleInterface(window.rootView()->detail()), out);
        return out;
    };
    for (const Pane pane : {Pane::caches, Pane::largeFiles, Pane::apps}) {
        SCOPED_TRACE(Panes::rawValue(pane).toStdString());
        model.setPane(pane);
        ASSERT_TRUE(test::settle(model));
        QHash<QString, int> said;
        int controls = 0;
        for (QAccessibleInterface* a : read()) {
            const QAccessible::Role role = a->role();
            if (a->state().invisible ||
                (role != QAccessible::ListItem && role != QAccessible::Button && role != QAccessible::Link))
                continue;
            ++controls;
            ++said[a->text(QAccessible::Name) + QStringLiteral(" | ") + a->text(QAccessible::Description)];
        }
        EXPECT_GT(controls, 0);
        for (auto it = said.cbegin(); it != said.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << "read alike " << it.value() << " times: " << it.key().toStdString();
    }

    model.setPane(Pane::finalCut);
    ASSERT_TRUE(test::settle(model));
    bool heading = false;
    for (QAccessibleInterface* a : read()) {
        if (a->role() != QAccessible::CheckBox)
            continue;
        const QString name = a->text(QAccessible::Name);
        EXPECT_NE(name, L("선택됨"));
        EXPECT_NE(name, L("선택 안 됨"));
        EXPECT_NE(name, L("라이브러리")) << "the heading's box names one library";
        heading = heading || name == QStringLiteral("Select All Libraries");
    }
    EXPECT_TRUE(heading) << "the heading's box says it chooses every library";

    model.setPane(Pane::review);
    model.review().start(model);
    ASSERT_TRUE(test::settle(model));
    const QStringList grades{Risks::label(Risk::safe), Risks::label(Risk::check), Risks::label(Risk::danger),
                             L("직접 관리")};
    int chips = 0;
    for (ReviewPill* chip : window.rootView()->detail()->findChildren<ReviewPill*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(chip);
        EXPECT_TRUE(grades.contains(a->text(QAccessible::Name))) << a->text(QAccessible::Name).toStdString();
        EXPECT_EQ(a->text(QAccessible::Description), chip->text());
        ++chips;
    }
    EXPECT_GT(chips, 0);
    bool safeShown = false;
    for (const ReviewGroup& group : model.review().groups()) {
        SCOPED_TRACE(group.id.toStdString());
        model.setReviewGroup(group.id);
        ASSERT_TRUE(test::settle(model));
        auto* review = qobject_cast<ReviewView*>(window.rootView()->detail()->paneView());
        ASSERT_TRUE(review);
        QList<QAccessibleInterface*> inspector;
        all(QAccessible::queryAccessibleInterface(review->inspector()), inspector);
        QStringList heard;
        for (QAccessibleInterface* a : inspector)
            if (!a->state().invisible)
                heard << a->text(QAccessible::Name) << a->text(QAccessible::Description);
        const QString said = heard.join(QLatin1Char(' '));
        for (const QString& grade : grades)
            EXPECT_LE(said.count(grade), 1) << grade.toStdString() << " in " << said.toStdString();
        safeShown = safeShown || said.contains(Risks::label(Risk::safe));
    }
    EXPECT_TRUE(safeShown) << "an item graded safe was read";
    model.setReviewGroup(std::nullopt);
}

// At the desktop's text scaling, where Qt scales the whole window on X11, a screen reader and a
// magnifier are given places in the screen's own pixels: a Caches row Qt places at (11, 162) and
// 227 × 28 points is drawn at (16, 243) and 341 × 42 pixels. Elsewhere, Qt's points are the screen's.
TEST_F(AccessibleTreeTest, PlacesAreReadInTheScreensPixels)
{
    EXPECT_EQ(Accessible::inScreenPixels(QRect(11, 162, 227, 28), QRect(0, 0, 1067, 667), 1.5),
              QRect(16, 243, 341, 42));
    EXPECT_EQ(Accessible::inScreenPixels(QRect(1930, 100, 200, 20), QRect(1920, 0, 1067, 667), 2),
              QRect(1940, 200, 400, 40))
        << "a second screen keeps its corner";
    EXPECT_EQ(Accessible::inScreenPixels(QRect(11, 162, 227, 28), QRect(0, 0, 1920, 1200), 1), QRect(11, 162, 227, 28));

    model.setPane(Pane::caches);
    ASSERT_TRUE(test::settle(model));
    auto* row = window.rootView()->detail()->findChild<RowContainer*>();
    ASSERT_TRUE(row);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->rect(), QRect(row->mapToGlobal(QPoint(0, 0)), row->size()))
        << "the offscreen platform's points are its pixels";
}
