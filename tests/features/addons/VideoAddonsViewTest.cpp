// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/VideoAddonsView.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/addons/AddonCards.h"
#include "features/addons/AddonStore.h"
#include "ui/ClampedLabel.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/LinkButton.h"
#include "ui/ListKeys.h"
#include "ui/SegmentedPicker.h"
#include "ui/SelectBox.h"
#include "ui/TintedButton.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using Tab = VideoAddonsView::Tab;

namespace {

// Builds an add-on whose target path comes from its name: addonItem("Looks", 5) holds the one
// target /x/Looks with size 5. targets and targetSizes run in parallel and size is their sum, so a
// test that adds a target must extend all three. appURL stays unset, which makes the item one that
// can be moved to the trash on its own.
MediaAddon addonItem(const char* name, qint64 size = 10)
{
    MediaAddon a;
    a.name = QString::fromUtf8(name);
    a.targets = {QStringLiteral("/x/") + a.name};
    a.targetSizes = {size};
    a.size = size;
    return a;
}

// Gives the store three add-ons of two makers, one leftover group with two files, and two
// findings. The counts and the order are what the tests index and compare, so a change here
// reaches their expected numbers. The makers are looked up later by lower-case id, as in "red
// giant".
void fillAddons(AddonStore& store)
{
    store.setVendors({{QStringLiteral("Red Giant"), {addonItem("Universe"), addonItem("Looks")}},
                      {QStringLiteral("MotionVFX"), {addonItem("mTitle")}}});
    // The last value of each file is its tick: /c/a starts ticked and /c/b, graded check, starts
    // unticked. The tests that toggle files[1] rely on that start.
    store.setLeftovers(
        {{QStringLiteral("CoreMelt"),
          {{QStringLiteral("/c/a"), 5, Risk::safe, {}, true}, {QStringLiteral("/c/b"), 7, Risk::check, {}, false}}}});
    // Only the level matters here. Both findings get a card, but just the problem counts in the
    // tab's number.
    TemplateIssue problem;
    problem.level = TemplateIssue::Level::problem;
    TemplateIssue warning;
    warning.level = TemplateIssue::Level::warning;
    store.setIssues({problem, warning});
    store.setScanned(true);
}

} // namespace

TEST(VideoAddonsView, TabsLabelsAndTheStoredChoice)
{
    // Declared first, so it is destroyed last, after the model and the views that run inside it.
    test::TestHome h;
    // The value must be stored before the view is built, because the view takes its first tab from
    // it.
    AppPaths::defaults()->setValue(QStringLiteral("addonsTab"), QStringLiteral("bogus"));
    AppModel model;
    VideoAddonsView view(model);
    EXPECT_EQ(view.tab(), Tab::vendors) << "an unknown stored value opens the makers tab";
    // With nothing found the label is the bare title; a zero is not written out.
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기"));
    EXPECT_EQ(view.badgeLabel(Tab::diagnose), L("템플릿 진단"));
    fillAddons(model.addons());
    // The number counts files, neither groups nor ticks: one group with two files, one of them
    // ticked, gives 2.
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기") + QStringLiteral(" 2"));
    EXPECT_EQ(view.badgeLabel(Tab::diagnose), L("템플릿 진단") + QStringLiteral(" 1"));
    EXPECT_EQ(view.tabPicker()->labels()[1], view.badgeLabel(Tab::leftovers));
    view.setTab(Tab::diagnose);
    EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("addonsTab")).toString(), QStringLiteral("diagnose"));
    EXPECT_EQ(view.cards().size(), 2);
    view.setTab(Tab::leftovers);
    EXPECT_EQ(view.cards().size(), 1);
    // /c/a is already ticked by the fixture, so there is something to clean without any click.
    EXPECT_TRUE(view.cleanButton()->isEnabled());
    // A second view on the same model starts from the stored choice, which the last setTab has
    // changed from diagnose to leftovers.
    VideoAddonsView reopened(model);
    EXPECT_EQ(reopened.tab(), Tab::leftovers);
}

TEST(VideoAddonsView, SearchOpenRuleAndEmptyStates)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    // The store is empty but marked as scanned, so each tab can state that nothing was found, with
    // a title of its own.
    model.addons().setScanned(true);
    ASSERT_TRUE(view.shownEmptyState());
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("설치된 템플릿·플러그인이 없어요"));
    EXPECT_TRUE(view.searchRow()->isHidden());
    view.setTab(Tab::leftovers);
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("남은 찌꺼기가 없어요"));
    view.setTab(Tab::diagnose);
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("문제를 찾지 못했어요"));
    view.setTab(Tab::vendors);

    // The view was built before this and gets no call to refresh: it follows the store's changes
    // by itself.
    fillAddons(model.addons());
    EXPECT_FALSE(view.searchRow()->isHidden());
    EXPECT_EQ(view.cards().size(), 2);
    EXPECT_FALSE(view.cards()[0]->findChild<QWidget*>(QStringLiteral("removeAll"))) << "closed cards build no rows";
    // Cards are toggled by the maker's id, not by the displayed name. The card is fetched again
    // afterwards because opening it builds a new one.
    view.toggleVendor(QStringLiteral("red giant"));
    EXPECT_TRUE(view.cards()[0]->findChild<QWidget*>(QStringLiteral("removeAll"))) << "two removable items";
    // The filter ignores surrounding spaces, while the clear button goes by the raw text: two
    // spaces keep both makers and still show the button.
    view.searchField()->setText(QStringLiteral("  "));
    EXPECT_EQ(view.cards().size(), 2) << "spaces filter nothing";
    EXPECT_FALSE(view.clearButton()->isHidden());
    EXPECT_TRUE(view.cards()[1]->findChild<QWidget*>(QStringLiteral("vendorHeader")));
    // Matching ignores case and looks at item names too: "mtitle" finds mTitle and so keeps the
    // MotionVFX card.
    view.searchField()->setText(QStringLiteral("mtitle"));
    EXPECT_EQ(view.cards().size(), 1);
    view.searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("찾는 이름이 없어요"));
}

// The desktop's search key puts the keyboard in the search field while the field shows.
TEST(VideoAddonsView, TheFindKeyReachesTheSearchField)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    model.addons().setScanned(true);
    view.resize(900, 600);
    view.show();
    // Shortcuts and keyboard focus work only in an active window, so the test waits for that
    // before it sends keys.
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keySequence(&view, QKeySequence(QKeySequence::Find));
    EXPECT_FALSE(view.searchField()->hasFocus()) << "no field shows without add-ons";

    fillAddons(model.addons());
    view.searchField()->setText(QStringLiteral("red"));
    // Takes the focus away from the field, so that the check below proves the key brought it
    // there.
    view.setFocus();
    QTest::keySequence(&view, QKeySequence(QKeySequence::Find));
    EXPECT_TRUE(view.searchField()->hasFocus());
    EXPECT_EQ(view.searchField()->selectedText(), QStringLiteral("red")) << "ready to be typed over";
}

// Which cards end with the button that removes all of a maker's add-ons.
TEST(VideoAddonsView, FooterOnlyForSeveralRemovableItemsOfANamedMaker)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    // An add-on with an appURL lives inside that application and does not count as removable by
    // itself.
    auto inApp = [](const char* name) {
        MediaAddon a = addonItem(name);
        a.appURL = QStringLiteral("/Applications/Host.app");
        return a;
    };
    struct Case {
        const char* name;
        AddonVendor vendor;
        bool footer;
    };
    const QList<Case> cases{
        {"two removable", {QStringLiteral("Red Giant"), {addonItem("Universe"), addonItem("Looks")}}, true},
        {"one removable beside one inside an application",
         {QStringLiteral("Red Giant"), {addonItem("Universe"), inApp("Looks")}},
         false},
        {"all inside applications", {QStringLiteral("Red Giant"), {inApp("Universe"), inApp("Looks")}}, false},
        {"the generic group", {AddonScan::genericTemplateGroup(), {addonItem("Mine"), addonItem("Yours")}}, false},
    };
    for (const Case& c : cases) {
        // One view serves all cases, so each round replaces the whole list of makers with its own
        // single one.
        model.addons().setVendors({c.vendor});
        model.addons().setScanned(true);
        // Nothing toggles a card in this test, and a closed card has no footer to look for. The
        // blank query keeps the maker in and has its card open.
        view.setQuery(QStringLiteral(" "));
        ASSERT_EQ(view.cards().size(), 1) << c.name;
        EXPECT_EQ(bool(view.cards()[0]->findChild<QWidget*>(QStringLiteral("removeAll"))), c.footer) << c.name;
    }
}

// A search by an item's name narrows the maker's card to that item: count, size and footer follow,
// the footer still naming the maker. Each row removes its own add-on or, inside an application,
// opens that application in the apps pane.
TEST(VideoAddonsView, NarrowedCardsAndRowButtons)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    // Matches the search by name but sits inside an application: it counts in the card's number
    // and size, yet gets no trash button and stays out of the footer's request.
    MediaAddon host = addonItem("Universe Host", 40);
    host.appURL = QStringLiteral("/Applications/Universe.app");
    model.addons().setVendors(
        {{QStringLiteral("Red Giant"),
          {addonItem("Universe Glow", 3), addonItem("Universe Blur", 4), addonItem("Looks", 5), host}}});
    model.addons().setScanned(true);
    view.setQuery(QStringLiteral("universe "));
    ASSERT_EQ(view.cards().size(), 1);
    QStringList texts;
    for (QLabel* label : view.cards()[0]->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(L("%1$@개", QStringLiteral("3")))) << texts.join(QStringLiteral(" | ")).toStdString();
    // 3 + 4 + 40 = 47: the host is included, and Looks with its 5 is filtered out.
    EXPECT_TRUE(texts.contains(Fmt::size(47))) << texts.join(QStringLiteral(" | ")).toStdString();

    auto* all = view.cards()[0]->findChild<TintedButton*>(QStringLiteral("removeAll"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), L("%1$@ 모두 휴지통으로", QStringLiteral("Red Giant")));
    all->click();
    ASSERT_TRUE(model.request());
    // The request covers the two matching removable items only, although its title names the whole
    // maker.
    EXPECT_EQ(model.request()->historyDetail, QStringLiteral("Universe Glow 및 Universe Blur"));
    EXPECT_EQ(model.request()->title, L("%1$@을(를) 휴지통으로 옮길까요?", QStringLiteral("Red Giant")));

    // The rows' trash buttons and the footer are of the same class, so the footer is left out by
    // its object name.
    QList<TintedButton*> rowTrash;
    for (TintedButton* b : view.cards()[0]->findChildren<TintedButton*>())
        if (b->objectName() != QStringLiteral("removeAll"))
            rowTrash << b;
    ASSERT_EQ(rowTrash.size(), 2) << "no trash button for the add-on inside an application";
    // Rows keep the order of the maker's list, so index 1 is Universe Blur. Its request replaces
    // the one the footer made.
    rowTrash[1]->click();
    EXPECT_EQ(model.request()->title, L("%1$@을(를) 휴지통으로 옮길까요?", QStringLiteral("Universe Blur")));
    EXPECT_EQ(model.request()->targets.size(), 1);

    LinkButton* open = nullptr;
    QStringList revealed;
    view.setRevealer([&revealed](const QString& path) { revealed << path; });
    view.setQuery(QStringLiteral("universe"));
    for (LinkButton* b : view.cards()[0]->findChildren<LinkButton*>()) {
        if (b->text() == L("앱 화면에서 보기"))
            open = b;
        else if (b->toolTip() == L("Finder에서 보기") && revealed.isEmpty())
            b->click();
    }
    EXPECT_EQ(revealed, QStringList{QStringLiteral("/x/Universe Glow")});
    ASSERT_TRUE(open);
    // Clicked after the loop, since it switches the pane while the loop would still be walking
    // this card's buttons. The requested path is the application's, not the add-on's own target.
    open->click();
    EXPECT_EQ(model.pane(), Pane::apps);
    EXPECT_EQ(model.requestedAppURL(), QStringLiteral("/Applications/Universe.app"));
}

// A finding's Finder button reveals its first place and is absent without one; an empty detail
// leaves only the title and the fix.
TEST(VideoAddonsView, FindingCards)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    TemplateIssue places;
    places.level = TemplateIssue::Level::warning;
    places.title = QStringLiteral("Two folders");
    places.detail = QStringLiteral("Both exist");
    places.fix = QStringLiteral("Merge them");
    places.urls = {QStringLiteral("/m/first"), QStringLiteral("/m/second")};
    TemplateIssue bare;
    bare.level = TemplateIssue::Level::info;
    bare.title = QStringLiteral("A registered plug-in");
    bare.fix = QStringLiteral("Reinstall it");
    model.addons().setIssues({places, bare});
    model.addons().setScanned(true);
    QStringList revealed;
    view.setRevealer([&revealed](const QString& path) { revealed << path; });
    view.setTab(Tab::diagnose);
    ASSERT_EQ(view.cards().size(), 2);
    EXPECT_EQ(view.badgeLabel(Tab::diagnose), L("템플릿 진단")) << "warnings and notes add no number";

    auto* finder = view.cards()[0]->findChild<LinkButton*>(QStringLiteral("finder"));
    ASSERT_TRUE(finder);
    finder->click();
    EXPECT_EQ(revealed, QStringList{QStringLiteral("/m/first")});
    EXPECT_FALSE(view.cards()[1]->findChild<LinkButton*>(QStringLiteral("finder")));
    // The detail is the card's only ClampedLabel, so counting that class tells whether a detail
    // line was built.
    ASSERT_EQ(view.cards()[0]->findChildren<ClampedLabel*>().size(), 1);
    EXPECT_EQ(view.cards()[0]->findChildren<ClampedLabel*>()[0]->text(), QStringLiteral("Both exist"));
    EXPECT_TRUE(view.cards()[1]->findChildren<ClampedLabel*>().isEmpty()) << "no detail line";
}

// Real clicks rebuild the cards from inside the clicked widget's own event: the header opens its
// card, a tick box flips its file. The clicked widget must outlive its event, so the old cards go
// only once the event is over.
TEST(VideoAddonsView, ClicksThatRebuildTheirOwnCard)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    fillAddons(model.addons());
    view.resize(900, 700);
    view.show();
    for (int round = 0; round < 2; ++round) {
        // QPointer turns null once the widget is destroyed, which lets the test tell when that
        // happens. The header is looked up anew in each round, as the earlier one is gone by then.
        QPointer<QWidget> header = view.cards()[0]->findChild<QWidget*>(QStringLiteral("vendorHeader"));
        ASSERT_TRUE(header);
        QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        EXPECT_EQ(view.expanded().contains(QStringLiteral("red giant")), round == 0);
        EXPECT_TRUE(header) << "deleted while handling its own click";
        // Carries out the pending deleteLater calls at a known point, between the check that the
        // header lives and the check that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(header) << "the old card goes after the event";
    }
    view.setTab(Tab::leftovers);
    for (int round = 0; round < 2; ++round) {
        // value(1) yields null when there are fewer than two boxes, and the assertion below
        // catches it. The second box belongs to /c/b: the first round ticks it, the second unticks
        // it.
        QPointer<SelectBox> box = view.cards()[0]->findChildren<SelectBox*>().value(1);
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(model.addons().leftovers()[0].files[1].selected, round == 0);
        EXPECT_TRUE(box) << "deleted while handling its own click";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The cards are one stop of the Tab key. The arrows walk the makers and Return opens one; the card
// is built anew and the keys stay on it. On the leftovers tab Space ticks the current file.
TEST(VideoAddonsView, ArrowsWalkTheCardsAcrossRebuilds)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    fillAddons(model.addons());
    view.resize(900, 700);
    view.show();
    QApplication::setActiveWindow(&view);
    QWidget* list = view.cardsList();
    ListKeys* keys = ListKeys::of(list);
    ASSERT_TRUE(keys);
    // Handling one event can post others, such as a rebuild followed by its layout, so a few
    // passes are made.
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // Names the current row by its key. A missing or hidden row gives an empty string, so a lost
    // position shows as a failed comparison and not as a crash.
    auto current = [&] {
        settle();
        QWidget* row = keys->current();
        return row && row->isVisible() ? row->property(AddonCards::kRowKey).toString() : QString();
    };
    auto keyOf = [&](int card) {
        return view.cards()[card]->findChild<QWidget*>(QStringLiteral("vendorHeader"))->property(AddonCards::kRowKey).toString();
    };
    // Keys go to the list itself and never to a row, since the list is what holds the focus.
    auto press = [&](Qt::Key key) {
        QTest::keyClick(list, key);
        settle();
    };

    list->setFocus(Qt::TabFocusReason);
    settle();
    // Strings are kept, not header pointers, because each opening replaces the widgets. A header's
    // key is also the maker's id, as the checks on expanded() use it.
    const QString first = keyOf(0), second = keyOf(1);
    EXPECT_EQ(current(), first);
    press(Qt::Key_Down);
    EXPECT_EQ(current(), second);
    press(Qt::Key_Return);
    EXPECT_TRUE(view.expanded().contains(second));
    EXPECT_EQ(current(), second) << "the rebuilt card stays current";
    QWidget* header = view.cards()[1]->findChild<QWidget*>(QStringLiteral("vendorHeader"));
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(header);
    // The keyboard focus stays on the list, so the header has to report the focused state for the
    // row that is current.
    EXPECT_TRUE(heard->state().focused && heard->state().expanded) << "a screen reader is on the open maker";
    EXPECT_EQ(heard->text(QAccessible::Name), header->accessibleName());
    press(Qt::Key_Up);
    EXPECT_EQ(current(), first);
    // On a maker Space opens the card just as Return does.
    press(Qt::Key_Space);
    EXPECT_TRUE(view.expanded().contains(first));
    EXPECT_EQ(QApplication::focusWidget(), list);

    view.setTab(Tab::leftovers);
    // The tab now shows other rows, whose keys are the file paths, and the walk starts again at
    // the first.
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(current(), QStringLiteral("/c/a"));
    press(Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("/c/b"));
    press(Qt::Key_Space);
    EXPECT_TRUE(model.addons().leftovers()[0].files[1].selected);
    EXPECT_EQ(current(), QStringLiteral("/c/b"));
    // The second press unticks the same file, which works only if the row stayed current after the
    // first press rebuilt it.
    press(Qt::Key_Space);
    EXPECT_FALSE(model.addons().leftovers()[0].files[1].selected);
}
