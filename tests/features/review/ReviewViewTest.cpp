// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewView.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/review/PulsingSearchIcon.h"
#include "features/review/ReviewAppFiles.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewGroupTile.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewLook.h"
#include "features/review/ReviewProgress.h"
#include "features/review/ReviewStore.h"
#include "ui/ActionBar.h"
#include "ui/ClampedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/LinkButton.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/RollingLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/SelectBox.h"
#include "ui/TileButton.h"
#include "ui/TintedButton.h"

#include "support/ClippedText.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Drives the results screen and its widgets from an in-memory model and checks what they show.
// Small builders make items, groups and leftover files, the fixture owns the model, and a test
// either builds one widget from that data or hands it to the model's stores and reads the view
// that follows them. Label and screen changes are mostly read straight after the call, while
// leftover searches and batched tiles need the event loop to turn first. Tests that depend on a
// search install their own search function before they open a group, because opening one can start
// a search at once. This path ties an application item, the installed application and the cached
// file list together.
const QString kViewApp = QStringLiteral("/Applications/Quiet.app");

// The only target's path is "/x/" plus the id, so item "a1" is cleaned away by passing "/x/a1" to
// the store's remove(). Tests that need another path replace the targets afterwards.
ReviewItem viewItem(const QString& id, qint64 size, Risk risk = Risk::safe, bool selected = false)
{
    ReviewItem i;
    i.id = id;
    i.title = QStringLiteral("<b>") + id + QStringLiteral("</b>"); // names are plain text
    i.sub = QStringLiteral("sub ") + id;
    i.size = size;
    i.risk = risk;
    i.selected = selected;
    i.targets = {CleanTarget{QStringLiteral("/x/") + id, size, {}, {}, {}}};
    return i;
}

// The grade is check, yet infoOnly outweighs it: such an item counts under the "info" pill and not
// under "2", and a group made only of these has no check box.
ReviewItem info(const QString& id, qint64 size)
{
    ReviewItem i = viewItem(id, size, Risk::check);
    i.infoOnly = true;
    return i;
}

// The url has to equal that of an installed application for a leftover search to start. The target
// is replaced so that the path to delete is the application itself and not the "/x/" path from
// viewItem().
ReviewItem appItem(const QString& id, qint64 size, const QString& url = kViewApp)
{
    ReviewItem i = viewItem(id, size);
    i.appURL = url;
    i.targets = {CleanTarget{url, size, {}, {}, {}}};
    return i;
}

ReviewGroup viewGroup(const QString& id, const QList<ReviewItem>& items)
{
    ReviewGroup g;
    g.id = id;
    g.title = QStringLiteral("Group ") + id;
    g.sub = QStringLiteral("about ") + id;
    g.symbol = QStringLiteral("shippingbox");
    g.items = items;
    return g;
}

// The selected flag decides whether the file counts in the inspector: unselected leftovers are
// left out of both the number of files and the total.
Leftover viewLeftover(const QString& path, qint64 size, bool selected)
{
    Leftover l;
    l.url = path;
    l.size = size;
    l.selected = selected;
    return l;
}

// GoogleTest builds a new fixture for each test, so no groups, requests or navigation history
// carry over from one test to the next.
class ReviewViewTest : public ::testing::Test {
protected:
    ReviewViewTest()
    {
        // This is a static switch shared by the whole process, so the destructor turns it back on
        // for the tests that follow. With motion off, a label can be read right after a change
        // instead of after an animation.
        Motion::setEnabled(false);
        // A scan that runs during a test yields an empty list, so the outcome does not depend on
        // the applications of the machine.
        model.installed().setScanner([] { return QList<InstalledApp>{}; });
    }
    ~ReviewViewTest() override { Motion::setEnabled(true); }

    // The groups go in before the phase changes, so whatever reacts to the done phase already
    // finds them in place. An empty list is valid and leads to the empty view.
    void finish(const QList<ReviewGroup>& groups)
    {
        model.review().setGroups(groups);
        model.review().setPhase(ReviewStore::Phase::done);
    }
    // Replaces the whole installed list with one application at kViewApp. Without this call an
    // item from appItem() matches nothing, so it gets no search and cannot be removed.
    void installApp(std::optional<qint64> size = 1000)
    {
        InstalledApp app;
        app.url = kViewApp;
        app.name = QStringLiteral("Quiet");
        app.size = size;
        model.installed().setApps({app});
    }
    // Leftover searches wait at `gate`, then find one cache file per application.
    static void searchAfter(ReviewView& view, test::Gate& gate)
    {
        // The gate is captured by reference and must outlive the search, which may still be
        // waiting after the view is gone. Call this before a group is opened. The one file found
        // is preselected, so the inspector counts one related file.
        view.appFiles().setSearch([&gate](const InstalledApp& app) {
            gate.wait();
            return QList<Leftover>{viewLeftover(app.url + QStringLiteral("-cache"), 10, true)};
        });
    }

    void show(ReviewView& view)
    {
        view.resize(1240, 800);
        view.show();
        // The condition is never true, so this runs the event loop until the limit is reached and
        // gives queued layout and tile work its turn.
        test::spinUntil([] { return false; }, 20);
    }

    // Members are built in the order they are declared and destroyed in reverse, so the test home
    // exists before the model is created and outlasts it.
    test::TestHome home;
    AppModel model;
};

} // namespace

// Pills, total, check box and selection line per group shape.
TEST_F(ReviewViewTest, TileShowsPillsCheckBoxAndSelectionLinePerGroupShape)
{
    ReviewItem app = appItem(QStringLiteral("app"), 70);
    struct Case {
        const char* name;
        ReviewGroup group;
        QStringList pills;
        qint64 total;
        bool box;
        bool on;
        bool partial;
        QString line;
    };
    // The total adds up all items, while the selection line counts selected ones only: in the
    // first case 100 + 200 + 300 + 50 gives 650 against 600 selected. Pills come in grade order
    // whatever the order of the items, and a grade whose size is zero gets none. Selecting every
    // item of a group with check items alone still reads as partial, not as on.
    const QList<Case> cases{
        {"safe and info",
         viewGroup("a", {viewItem("s1", 100, Risk::safe, true), viewItem("s2", 200, Risk::safe, true),
                         viewItem("s3", 300, Risk::safe, true), info("i", 50)}),
         {"1", "info"},
         650,
         true,
         true,
         false,
         L("%1$@개 선택 · %2$@", QStringLiteral("3"), Fmt::size(600))},
        {"info only",
         viewGroup("b", {info("i1", 10), info("i2", 0)}),
         {"info"},
         10,
         false,
         false,
         false,
         L("%1$@개 항목", QStringLiteral("2"))},
        {"sizes zero",
         viewGroup("c", {viewItem("z", 0)}),
         {},
         0,
         true,
         false,
         false,
         L("%1$@개 선택 · %2$@", QStringLiteral("0"), Fmt::size(0))},
        {"applications",
         viewGroup("d", {app}),
         {"info"},
         70,
         false,
         false,
         false,
         L("%1$@개 항목", QStringLiteral("1"))},
        {"grades out of order",
         viewGroup("e",
                   {viewItem("d", 5, Risk::danger), viewItem("c", 4, Risk::check, true), viewItem("s", 3, Risk::safe)}),
         {"1", "2", "3"},
         12,
         true,
         false,
         true,
         L("%1$@개 선택 · %2$@", QStringLiteral("1"), Fmt::size(4))},
        {"only check items",
         viewGroup("f", {viewItem("c1", 4, Risk::check, true), viewItem("c2", 4, Risk::check, true)}),
         {"2"},
         8,
         true,
         false,
         true,
         L("%1$@개 선택 · %2$@", QStringLiteral("2"), Fmt::size(8))},
    };
    for (const Case& c : cases) {
        ReviewGroupTile tile(c.group);
        tile.resize(300, 260);
        QStringList ids;
        for (const PillSpec& p : tile.shownPills())
            ids << p.id;
        EXPECT_EQ(ids, c.pills) << c.name;
        EXPECT_EQ(tile.totalLabel()->text(), Fmt::size(c.total)) << c.name;
        EXPECT_EQ(!tile.selectBox()->isHidden(), c.box) << c.name;
        EXPECT_EQ(tile.selectBox()->isOn(), c.on) << c.name;
        // The box may report partial while it is also on; on wins, so partial counts here only
        // when the box is off.
        EXPECT_EQ(tile.selectBox()->isPartial() && !tile.selectBox()->isOn(), c.partial) << c.name;
        EXPECT_EQ(tile.selectionLabel()->text(), c.line) << c.name;
    }
}

TEST_F(ReviewViewTest, FourPillsThatDoNotFitTakeTwoRows)
{
    // One item for each of the four pills, with sizes in the hundreds of millions to make their
    // texts wide. They fit on one row at 600 pixels and need two at 200.
    const ReviewGroup g = viewGroup("a", {viewItem("s", 900'000'000), viewItem("c", 800'000'000, Risk::check),
                                          viewItem("d", 700'000'000, Risk::danger), info("i", 600'000'000)});
    ReviewGroupTile tile(g);
    tile.resize(600, 260);
    tile.show();
    EXPECT_EQ(tile.pillRows(), 1);
    tile.resize(200, 260);
    EXPECT_EQ(tile.pillRows(), 2);
}

// A title too long for one line (Russian, Finnish) keeps the size of its neighbours' and takes a
// second line; it is cut short only past that.
TEST_F(ReviewViewTest, ALongTileTitleTakesASecondLineAtTheSameSize)
{
    ReviewGroup g = viewGroup("a", {viewItem("s", 100)});
    ReviewGroupTile shortTitle(g);
    g.title = QStringLiteral("Кэши, оставленные инструментами разработчика");
    ReviewGroupTile longTitle(g);
    // Both tiles get the same width, so a difference in title height can only come from the number
    // of lines the text takes.
    for (ReviewGroupTile* tile : {&shortTitle, &longTitle}) {
        tile->resize(300, 300);
        tile->show();
    }
    ClampedLabel* title = longTitle.titleLabel();
    EXPECT_EQ(title->font(), shortTitle.titleLabel()->font());
    EXPECT_EQ(title->shownText(title->width()), g.title);
    ClampedLabel* other = shortTitle.titleLabel();
    EXPECT_GT(title->heightForWidth(title->width()), other->heightForWidth(other->width())) << "a second line";

    g.title = g.title.repeated(3);
    // setGroup() updates the existing tile, and the title label fetched earlier is expected to
    // stay the same object and show the new text. The character looked for is the ellipsis.
    longTitle.setGroup(g);
    EXPECT_TRUE(title->shownText(title->width()).contains(QChar(0x2026))) << "past two lines it is cut short";
}

TEST_F(ReviewViewTest, TileCheckBoxTogglesWithoutOpeningAndTileClickOpens)
{
    // The group starts with only its check item selected. The first click on the box selects the
    // safe item and drops the check item, so 100 is selected and not 50 or 150; the second click
    // clears the selection, which disables the clean button.
    finish({viewGroup("a", {viewItem("s1", 100), viewItem("c", 50, Risk::check, true)})});
    ReviewView view(model);
    show(view);
    ReviewGroupTile* tile = view.tile(QStringLiteral("a"));
    ASSERT_TRUE(tile);
    tile->selectBox()->click();
    EXPECT_FALSE(model.reviewGroup());
    EXPECT_TRUE(model.review().groups()[0].allSelected());
    EXPECT_FALSE(model.review().groups()[0].items[1].selected); // the safe pre-selection is back
    EXPECT_EQ(view.selectedLabel()->text(), Fmt::size(100));
    EXPECT_TRUE(view.cleanButton()->isEnabled());
    tile->selectBox()->click();
    EXPECT_FALSE(view.cleanButton()->isEnabled());

    // Unlike the check box, the tile's own button opens the group, and the first item gets the
    // focus without a separate call.
    tile->tile()->click();
    EXPECT_EQ(model.reviewGroup(), QStringLiteral("a"));
    EXPECT_EQ(view.screen(), ReviewView::Screen::detail);
    EXPECT_EQ(view.focusedItem(), QStringLiteral("s1"));
}

TEST_F(ReviewViewTest, ScreensFollowThePhase)
{
    ReviewView view(model);
    show(view);
    EXPECT_EQ(view.screen(), ReviewView::Screen::start);
    EXPECT_TRUE(view.bottomBar()->isHidden());

    QList<ReviewStep> steps = ReviewStore::plan();
    model.review().setSteps(steps);
    model.review().setPhase(ReviewStore::Phase::scanning);
    EXPECT_EQ(view.screen(), ReviewView::Screen::progress);
    EXPECT_EQ(view.progress()->percentLabel()->text(), QStringLiteral("0%"));
    // The percentage is the finished share of nine steps, rounded down: 6 of 9 is 66.6 and shows
    // 66%, 8 of 9 is 88.8 and shows 88%. The index into this list is the number of finished steps.
    const QStringList expected{"0%", "11%", "22%", "33%", "44%", "55%", "66%", "77%", "88%", "100%"};
    for (int done = 1; done <= 9; ++done) {
        steps[done - 1].state = ReviewStep::State::done;
        // The first step finishes with nothing found and the other eight with 2048 bytes each.
        // This gives both kinds of trailer, the word for none and a size, and a running sum of 8 *
        // 2048.
        steps[done - 1].found = done == 1 ? 0 : 2048;
        model.review().setSteps(steps);
        EXPECT_EQ(view.progress()->percentLabel()->text(), expected[done]);
    }
    EXPECT_EQ(view.progress()->stepTrailers().first(), L("없음"));
    EXPECT_EQ(view.progress()->stepTrailers().last(), Fmt::size(2048));
    EXPECT_TRUE(view.progress()->foundLine()->text().contains(QStringLiteral("<b>") + Fmt::size(8 * 2048)));

    // Finishing without groups still leads to the results screen, but with the empty view in place
    // of tiles and no bottom bar, as there is nothing to select.
    finish({});
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
    EXPECT_FALSE(view.emptyView()->isHidden());
    EXPECT_TRUE(view.bottomBar()->isHidden());
    EXPECT_EQ(view.resultsHeader()->subtitleLabel()->text(), L("정리할 게 거의 없어요. 깨끗해요!"));
    EXPECT_TRUE(view.finishedLabel()->isHidden());
    // The phase alone does not bring up the finished label; it appears once the store holds a
    // finish time.
    model.review().setFinishedAt(QDateTime::currentDateTime());
    EXPECT_FALSE(view.finishedLabel()->isHidden());
    model.review().setFinishedAt(std::nullopt);

    // Snapshots that could not be listed are said to be unknown, not left out as if there were none.
    EXPECT_TRUE(view.snapshotsUnknownLabel()->isHidden());
    model.extras().setSnapshotsKnown(false);
    EXPECT_FALSE(view.snapshotsUnknownLabel()->isHidden());
    EXPECT_EQ(view.snapshotsUnknownLabel()->text(), L("Time Machine 임시 백업은 이 시스템에서 확인할 수 없어요"));
    model.extras().setSnapshotsKnown(true);
    EXPECT_TRUE(view.snapshotsUnknownLabel()->isHidden());
}

TEST_F(ReviewViewTest, HeroCardReservesItsLargestVariantAcrossPhases)
{
    ReviewHeroCard::Options options;
    options.showsProgress = true;
    options.embedded = true;
    ReviewHeroCard card(model.review(), options);
    card.resize(900, 200);
    card.show();
    QList<ReviewStep> steps = ReviewStore::plan();
    steps[0].state = ReviewStep::State::done;
    QSize text;
    QSize buttons;
    // Idle has to stay first, because its pass records the sizes that the later phases are
    // compared with.
    const QList<ReviewStore::Phase> phases{ReviewStore::Phase::idle, ReviewStore::Phase::scanning,
                                           ReviewStore::Phase::done};
    for (ReviewStore::Phase phase : phases) {
        model.review().setSteps(phase == ReviewStore::Phase::idle ? QList<ReviewStep>{} : steps);
        model.review().setPhase(phase);
        // Lets pending layout requests run, so the size hints below belong to the new phase and
        // not to the one before.
        QCoreApplication::processEvents();
        if (phase == ReviewStore::Phase::idle) {
            text = card.textColumn()->sizeHint();
            buttons = card.buttonColumn()->sizeHint();
        }
        // Text and buttons differ between phases, yet both columns must ask for the same size in
        // each of them; otherwise the card would change its height or shift its content when a
        // scan starts or ends.
        EXPECT_EQ(card.textColumn()->sizeHint(), text) << int(phase);
        EXPECT_EQ(card.buttonColumn()->sizeHint(), buttons) << int(phase);
        EXPECT_FALSE(card.button(phase)->isHidden());
        EXPECT_EQ(card.againLink()->isEnabled(), phase == ReviewStore::Phase::done);
        // The icon counts as animating while idle as well as while scanning; only the done phase
        // stops it.
        EXPECT_EQ(card.icon()->isAnimating(), phase != ReviewStore::Phase::done);
    }
    EXPECT_EQ(card.summary()->text(), L("정리할 게 거의 없어요. 깨끗해요!"));
    model.review().setSteps(steps);
    model.review().setPhase(ReviewStore::Phase::scanning);
    // One step is done and none is running. The label then holds a single space instead of no
    // text, in keeping with the rule that the text column does not change its size.
    EXPECT_EQ(card.runningStep()->text(), QStringLiteral(" "));
    EXPECT_EQ(card.percentLabel()->text(), QStringLiteral("11%"));
    // The share is cut off, not rounded, so 0.999 stays at 99% and 100% appears only when
    // everything is finished.
    EXPECT_EQ(ReviewLook::percent(0.999), QStringLiteral("99%"));
    EXPECT_EQ(ReviewLook::percent(1.0), QStringLiteral("100%"));
}

TEST_F(ReviewViewTest, FoundLineEscapesBeforeEmphasis)
{
    // The step is not marked as done, only given a found size, and the line must still include it.
    QList<ReviewStep> steps{ReviewStore::plan().first()};
    steps[0].found = 2048;
    ReviewHeroCard::Options options;
    options.showsProgress = true;
    ReviewHeroCard card(model.review(), options);
    model.review().setSteps(steps);
    model.review().setPhase(ReviewStore::Phase::scanning);
    EXPECT_EQ(card.foundLine()->textFormat(), Qt::RichText);
    // The label renders rich text, so the size is escaped first and the bold tags are put around
    // it afterwards; the other order would escape the tags too and show them as text. No Markdown
    // asterisks may be left over either.
    EXPECT_TRUE(card.foundLine()->text().contains(QStringLiteral("<b>") + Fmt::size(2048).toHtmlEscaped() +
                                                  QStringLiteral("</b>")));
    EXPECT_FALSE(card.foundLine()->text().contains(QStringLiteral("**")));
}

// Leading control and controls at the right per item kind.
TEST_F(ReviewViewTest, RowControlsPerItemKind)
{
    ReviewItem linked = info("shots", 5);
    linked.link = Pane::screenshots;
    ReviewItem selectableLinked = viewItem("dev", 5);
    selectableLinked.link = Pane::developer;
    struct Case {
        ReviewItem item;
        bool box;
        bool link;
        bool remove;
    };
    // The controls follow from separate properties. Information items and applications have no
    // check box, a link appears wherever the item names a pane, and only applications get a remove
    // button. The "dev" item shows that a check box and a link can stand in the same row.
    const QList<Case> cases{{viewItem("s", 5, Risk::safe, true), true, false, false},
                            {info("i", 5), false, false, false},
                            {linked, false, true, false},
                            {selectableLinked, true, true, false},
                            {appItem("app", 5), false, false, true}};
    for (const Case& c : cases) {
        ReviewItemRow row(c.item);
        row.resize(900, row.sizeHint().height());
        // The row is never shown, so its layout has to be activated by hand before the width of a
        // child can be read.
        row.layout()->activate();
        EXPECT_EQ(row.selectBox() != nullptr, c.box) << c.item.id.toStdString();
        EXPECT_EQ(row.paneLink() != nullptr, c.link) << c.item.id.toStdString();
        EXPECT_EQ(row.removeButton() != nullptr, c.remove) << c.item.id.toStdString();
        // The size column has the same width for each kind of row, whatever other controls the row
        // has, so sizes line up down the list.
        EXPECT_EQ(row.sizeLabel()->width(), 96);
        if (c.box) {
            EXPECT_EQ(row.selectBox()->isOn(), c.item.selected);
        }
        if (c.link) {
            EXPECT_EQ(row.paneLink()->text(), L("%1$@ 화면에서 보기", Panes::title(*c.item.link)));
        }
    }
    ReviewItemRow plain(viewItem("x", 1));
    // The item's title contains bold tags from viewItem(), so a label left to detect the format
    // itself could render them instead of showing the name as it is.
    EXPECT_EQ(plain.findChildren<QLabel*>().first()->textFormat(), Qt::PlainText);
}

TEST_F(ReviewViewTest, DetailBarAndDividersFollowTheGroupShape)
{
    ReviewDetail withBar(viewGroup("a", {viewItem("a1", 1), viewItem("a2", 2), viewItem("a3", 3)}));
    EXPECT_FALSE(withBar.selectAllBar()->isHidden());
    // Three rows need two dividers between them, and the select-all bar adds one more. The
    // information-only group below has no bar and so stays at two.
    EXPECT_EQ(withBar.dividerCount(), 3);
    ReviewDetail without(viewGroup("b", {info("b1", 1), info("b2", 2), info("b3", 3)}));
    EXPECT_TRUE(without.selectAllBar()->isHidden());
    EXPECT_EQ(without.dividerCount(), 2);
    EXPECT_EQ(without.totalLabel()->text(), Fmt::size(6));
}

// An open group in a narrow list (the smallest window beside the inspector, larger desktop text):
// its header and every row, with a long word, a pane link and an application's remove button, keep
// to the list's width, the texts wrapping onto as many lines as they take.
TEST_F(ReviewViewTest, AnOpenGroupKeepsToANarrowList)
{
    ReviewItem linked = info("shots", 2'150'000'000);
    linked.title = QStringLiteral("Bildschirmfotos und Bildschirmaufnahmen");
    linked.sub = QStringLiteral("Im Bereich „Bildschirmfotos“ zusammenfassen oder einzelne zum Löschen auswählen");
    linked.link = Pane::screenshots;
    ReviewItem app = appItem("app", 1'120'000'000);
    app.title = QStringLiteral("Pixel Paint Studio Professional Edition");
    app.sub = QStringLiteral("Seit 8 Monaten nicht geöffnet");
    ReviewGroup group = viewGroup("g", {viewItem("s", 888'800'000), linked, app});
    group.title = QStringLiteral("Von Entwicklerwerkzeugen hinterlassene Caches");
    group.sub = QStringLiteral("Lässt sich erneut laden oder neu erstellen (Internetverbindung erforderlich)");
    // A new detail is built for each width, so the narrower pass does not start from a layout
    // already made for the wider one. The minimum width must also fit, or the list could not
    // shrink that far.
    for (const int width : {640, 460}) {
        auto* detail = new ReviewDetail(group);
        EXPECT_LE(detail->minimumSizeHint().width(), width) << "no wider than its list";
        EXPECT_EQ(test::clippedIn(detail, width), "") << width;
    }
}

// Grade card and main action per item kind.
TEST_F(ReviewViewTest, InspectorGradeAndActionPerItemKind)
{
    ReviewItem shots = info("shots", 5);
    shots.link = Pane::screenshots;
    ReviewItem snapshots = info("snapshots", 0);
    // Without targets there is no path to show, so the reveal link goes away, and the main action
    // becomes the clean-up one instead of a pane link or a selection toggle.
    snapshots.targets.clear();
    ReviewItem danger = viewItem("d", 5, Risk::danger);
    struct Case {
        ReviewItem item;
        QString grade;
        QString action;
        bool reveal;
    };
    // The kind of item outranks its risk: the application is graded safe and the information items
    // check, yet each shows the wording for its own kind. For the rest, the risk picks the grade,
    // and the selected flag picks between adding the item and taking it out. An empty action means
    // the main widget is not a button.
    const QList<Case> cases{
        {appItem("app", 5), L("직접 정하세요"), L("완전히 삭제"), true},
        {info("cache", 5), L("직접 관리"), QString(), true},
        {shots, L("직접 관리"), L("%1$@ 화면에서 보기", Panes::title(Pane::screenshots)), true},
        {snapshots, L("직접 관리"), L("정리하기"), false},
        {viewItem("s", 5), L("지워도 됨"), L("이 항목 고르기"), true},
        {viewItem("s", 5, Risk::safe, true), L("지워도 됨"), L("이 항목 빼기"), true},
        {viewItem("c", 5, Risk::check), L("확인 필요"), L("이 항목 고르기"), true},
        {danger, L("지우지 말기"), L("이 항목 고르기"), true},
    };
    ReviewInspector inspector;
    for (const Case& c : cases) {
        inspector.show(c.item, AppFiles{true, QList<Leftover>{}, 0});
        // Fetched again after each show(), because the content belongs to the item shown last and
        // its child widgets differ from one kind to the next.
        QWidget* content = inspector.content();
        EXPECT_EQ(content->findChild<QLabel*>(QStringLiteral("gradeTitle"))->text(), c.grade)
            << c.item.id.toStdString();
        QWidget* main = content->findChild<QWidget*>(QStringLiteral("main"));
        ASSERT_TRUE(main);
        if (auto* b = qobject_cast<QAbstractButton*>(main))
            EXPECT_EQ(b->text(), c.action) << c.item.id.toStdString();
        else
            EXPECT_TRUE(c.action.isEmpty()) << c.item.id.toStdString();
        EXPECT_EQ(content->findChild<LinkButton*>(QStringLiteral("reveal")) != nullptr, c.reveal)
            << c.item.id.toStdString();
    }
}

TEST_F(ReviewViewTest, InspectorAppFilesCountAndTotal)
{
    struct Case {
        const char* name;
        // An application that is not installed has no search, so no list.
        bool installed;
        QList<Leftover> found;
        qint64 appSize;
        QString count;
        qint64 total;
        bool enabled;
    };
    // The total is the application's size plus the selected leftovers: 1000 + 10 + 20 + 30 gives
    // 1060, and the unselected 999 stays out. Whether removal is enabled depends on the
    // application being installed, not on its size, so an unknown size of 0 still allows it.
    const QList<Case> cases{
        {"three chosen",
         true,
         {viewLeftover("/a", 10, true), viewLeftover("/b", 20, true), viewLeftover("/c", 30, true),
          viewLeftover("/d", 999, false)},
         1000,
         L("관련 파일 %1$@개", QStringLiteral("3")),
         1060,
         true},
        {"none chosen", true, {viewLeftover("/d", 999, false)}, 1000, L("남아 있는 관련 파일이 없어요"), 1000, true},
        {"size unknown", true, {}, 0, L("남아 있는 관련 파일이 없어요"), 0, true},
        {"not installed", false, {}, 0, L("남아 있는 관련 파일이 없어요"), 0, false},
    };
    ReviewInspector inspector;
    for (const Case& c : cases) {
        const AppFiles files{c.installed, c.installed ? std::optional(c.found) : std::nullopt, c.appSize};
        inspector.show(appItem("app", 5), files);
        QWidget* content = inspector.content();
        ASSERT_TRUE(content->findChild<QLabel*>(QStringLiteral("count"))) << c.name;
        EXPECT_EQ(content->findChild<QLabel*>(QStringLiteral("count"))->text(), c.count) << c.name;
        EXPECT_EQ(content->findChild<QLabel*>(QStringLiteral("total"))->text(), Fmt::size(c.total)) << c.name;
        EXPECT_EQ(content->findChild<QWidget*>(QStringLiteral("main"))->isEnabled(), c.enabled) << c.name;
    }
    // Installed but without a list means the search has not answered yet. No count label is shown
    // then, which differs from an empty list, where the label says that nothing is left.
    inspector.show(appItem("app", 5), AppFiles{true, std::nullopt, 0});
    EXPECT_FALSE(inspector.content()->findChild<QLabel*>(QStringLiteral("count")));
}

TEST_F(ReviewViewTest, BackAndEscapeReturnToTheResults)
{
    finish({viewGroup("a", {viewItem("a1", 1), viewItem("a2", 2)})});
    ReviewView view(model);
    show(view);
    view.goBack(); // the first place: nothing
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
    model.setReviewGroup(QStringLiteral("a"));
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    // Raises the row's request directly, without a mouse or key event. The view must then move the
    // focused item, the row's marking and the inspector together.
    view.detail()->row(QStringLiteral("a2"))->focusRequested(QStringLiteral("a2"));
    EXPECT_EQ(view.focusedItem(), QStringLiteral("a2"));
    EXPECT_TRUE(view.detail()->row(QStringLiteral("a2"))->isFocused());
    EXPECT_EQ(view.inspector()->item()->id, QStringLiteral("a2"));
    view.detail()->backButton()->click();
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
    EXPECT_FALSE(view.focusedItem());
    // Opening the group again adds a place to the history, so going one step back from the cursor
    // lands on the results, just as the back button does.
    model.setReviewGroup(QStringLiteral("a"));
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    model.go(model.cursor() - 1); // what the shell does on Esc while a group is open
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
}

TEST_F(ReviewViewTest, ACleanedAwayGroupClosesItsDetail)
{
    finish({viewGroup("a", {viewItem("a1", 1)}), viewGroup("b", {viewItem("b1", 1)})});
    ReviewView view(model);
    show(view);
    model.setReviewGroup(QStringLiteral("a"));
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    // remove() takes target paths, not item ids. Each group here has a single item, so removing
    // its path empties the group. Only the loss of the open group may close the detail and clear
    // the model's group.
    model.review().remove({QStringLiteral("/x/b1")});
    EXPECT_EQ(view.screen(), ReviewView::Screen::detail); // another group went
    model.review().remove({QStringLiteral("/x/a1")});
    EXPECT_FALSE(model.reviewGroup());
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
}

TEST_F(ReviewViewTest, OneSearchPerShownItemAndAStartedOneStillFillsTheCache)
{
    installApp();
    finish({viewGroup("apps", {appItem("app", 1000), viewItem("other", 1)})});
    test::Gate gate;
    ReviewView view(model);
    searchAfter(view, gate);
    show(view);
    model.setReviewGroup(QStringLiteral("apps"));
    // Opening the group focuses its first item, the application, and that alone starts the search.
    EXPECT_EQ(view.appFiles().searches(), 1);
    view.setFocusedItem(QStringLiteral("app")); // the same item again: no second search
    EXPECT_EQ(view.appFiles().searches(), 1);
    view.setFocusedItem(QStringLiteral("other"));
    // The focus has already moved to another item when the search is let through. Its result must
    // still be stored under the application's path, so that coming back to the item needs no
    // second search.
    gate.open();
    ASSERT_TRUE(test::spinUntil([&] { return view.appFiles().cached(kViewApp).has_value(); }));
    view.setFocusedItem(QStringLiteral("app"));
    EXPECT_EQ(view.appFiles().searches(), 1);
    EXPECT_EQ(view.inspector()->content()->findChild<QLabel*>(QStringLiteral("count"))->text(),
              L("관련 파일 %1$@개", QStringLiteral("1")));
}

TEST_F(ReviewViewTest, UnmatchedApplicationNeverSpinsAndCannotBeRemoved)
{
    // installApp() is left out on purpose here, so the item's path matches no installed
    // application. The inspector must then show the empty count at once instead of waiting for a
    // search that will not start.
    finish({viewGroup("apps", {appItem("app", 1000)})});
    ReviewView view(model);
    show(view);
    model.setReviewGroup(QStringLiteral("apps"));
    EXPECT_EQ(view.appFiles().searches(), 0);
    EXPECT_EQ(view.inspector()->content()->findChild<QLabel*>(QStringLiteral("count"))->text(),
              L("남아 있는 관련 파일이 없어요"));
    EXPECT_FALSE(view.inspector()->content()->findChild<QWidget*>(QStringLiteral("main"))->isEnabled());
    view.removeApp(QStringLiteral("app"));
    EXPECT_FALSE(model.request());
}

TEST_F(ReviewViewTest, RemovalNeverReplacesAPendingRequest)
{
    installApp();
    // Item "b1" is selected, so that clean() has something to ask about while the removal is still
    // waiting for its search.
    finish({viewGroup("apps", {appItem("app", 1000)}), viewGroup("b", {viewItem("b1", 5, Risk::safe, true)})});
    test::Gate gate;
    ReviewView view(model);
    view.appFiles().setSearch([&gate](const InstalledApp&) {
        gate.wait();
        return QList<Leftover>{};
    });
    show(view);
    model.setReviewGroup(QStringLiteral("apps"));
    view.removeApp(QStringLiteral("app"));
    view.clean(); // the review's own request comes first
    ASSERT_TRUE(model.request());
    const QUuid pending = model.request()->id;
    gate.open();
    // Opening the group started one search and removeApp() another, hence two. The search finds
    // nothing, but an empty list still counts as cached, as cached() then holds a value.
    ASSERT_TRUE(test::spinUntil([&] { return view.appFiles().searches() == 2 && view.appFiles().cached(kViewApp); }));
    // Keeps the event loop running a little longer, so that a removal finishing late would have
    // time to replace the request before the ids are compared.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(model.request()->id, pending);

    // Once nothing waits, the cached list builds the request without a new search.
    model.setRequest(std::nullopt);
    view.removeApp(QStringLiteral("app"));
    ASSERT_TRUE(test::spinUntil([&] { return model.request().has_value(); }));
    EXPECT_EQ(model.request()->targets.first().url, kViewApp);
    EXPECT_EQ(view.appFiles().searches(), 2);
}

TEST_F(ReviewViewTest, ARemovalStillAsksAfterThePaneIsLeft)
{
    installApp();
    finish({viewGroup("apps", {appItem("app", 1000)})});
    test::Gate gate;
    {
        // The view is destroyed at the end of this block while its search still waits at the gate.
        // The request must reach the model all the same, so the rest of the removal may not rely
        // on the view being alive.
        ReviewView view(model);
        searchAfter(view, gate);
        show(view);
        model.setReviewGroup(QStringLiteral("apps"));
        view.removeApp(QStringLiteral("app"));
    }
    gate.open();
    ASSERT_TRUE(test::spinUntil([&] { return model.request().has_value(); }));
    EXPECT_EQ(model.request()->targets.first().url, kViewApp);
}

TEST_F(ReviewViewTest, ACleanUpFromTheScreenPrunesTheCachedFiles)
{
    installApp();
    ReviewItem cache = viewItem("cache", 10, Risk::safe, true);
    // The target is a folder, and the search below finds one file inside it and one outside.
    cache.targets = {CleanTarget{QStringLiteral("/lib/cache"), 10, {}, {}, {}}};
    finish({viewGroup("apps", {appItem("app", 1000)}), viewGroup("c", {cache})});
    ReviewView view(model);
    view.appFiles().setSearch([](const InstalledApp&) {
        return QList<Leftover>{viewLeftover(QStringLiteral("/lib/cache/q"), 10, true),
                               viewLeftover("/lib/pref", 5, true)};
    });
    show(view);
    model.setReviewGroup(QStringLiteral("apps"));
    ASSERT_TRUE(test::spinUntil([&] { return view.appFiles().cached(kViewApp).has_value(); }));
    view.clean();
    ASSERT_TRUE(model.request());
    // Called by hand with the removed paths, in place of a real deletion. Only the folder is
    // named, so "/lib/cache/q" must drop out of the cached list for lying below it, while
    // "/lib/pref" stays.
    model.request()->onComplete({QStringLiteral("/lib/cache")});
    ASSERT_EQ(view.appFiles().cached(kViewApp)->size(), 1);
    EXPECT_EQ(view.appFiles().cached(kViewApp)->first().url, QStringLiteral("/lib/pref"));
}

// Opening builds one batch of rows, not the thousand (the time it takes is `tidora-bench review-group`).
TEST_F(ReviewViewTest, AThousandDuplicatesOpenOneBatchAtATime)
{
    QList<ReviewItem> items;
    for (int i = 0; i < 1000; ++i)
        items << viewItem(QStringLiteral("dup-%1").arg(i), 1000 + i, Risk::safe, true);
    finish({viewGroup("dups", items)});
    ReviewView view(model);
    show(view);
    model.setReviewGroup(QStringLiteral("dups"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.detail()->rows().size(), ReviewDetail::kBatch);
    // A window taller than the first rows has no scroll bar to move: batches come until it has one,
    // each after the layout of the one before.
    QScrollBar* bar = view.detailScroll()->verticalScrollBar();
    view.resize(view.width(), 12000);
    // A maximum of 0 means that all rows fit and there is nothing to scroll. The round limit ends
    // the loop if the rows stop growing before the window is full.
    for (int round = 0; round < 1000 && bar->maximum() == 0; ++round)
        QCoreApplication::processEvents();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_GT(view.detail()->rows().size(), ReviewDetail::kBatch);
    EXPECT_LT(view.detail()->rows().size(), 1000) << "no more than fill the window";
    EXPECT_EQ(view.detail()->rows().size() % ReviewDetail::kBatch, 0);
    // The call in the condition does the work: growRows() adds rows and returns false once there
    // are none left to add.
    while (view.detail()->growRows()) {
    }
    EXPECT_EQ(view.detail()->rows().size(), 1000);
    // A toggle updates the rows in place.
    ReviewItemRow* first = view.detail()->rows().first();
    // Item "dup-0" starts out selected, so the toggle switches it off. The row must be the same
    // object as before, since rebuilding the rows would lose the pointer taken above.
    model.review().toggle(QStringLiteral("dups"), QStringLiteral("dup-0"));
    EXPECT_EQ(view.detail()->rows().first(), first);
    EXPECT_FALSE(first->selectBox()->isOn());
}

// The results come a few tiles at a turn, first groups first, each in its reading place in the grid.
TEST_F(ReviewViewTest, TilesComeAFewAtATurnInGroupOrder)
{
    QList<ReviewGroup> groups;
    QStringList ids;
    // Two full turns plus one tile, so the tiles need at least three turns and the last one is not
    // full.
    for (int i = 0; i < 2 * ReviewView::kTilesPerTurn + 1; ++i) {
        ids << QStringLiteral("g%1").arg(i);
        groups << viewGroup(ids.last(), {viewItem(ids.last() + QStringLiteral("-item"), 100 + i)});
    }
    finish(groups);
    ReviewView view(model);
    view.resize(1240, 800);
    // Shown directly and not through the fixture's show(), which runs the event loop and would
    // bring in further tiles before the first turn can be checked.
    view.show();
    auto made = [&] {
        QStringList out;
        // Walks the ids in group order and keeps those that have a tile. Comparing the result with
        // the start of the id list therefore catches both a gap and a tile that came too early.
        for (const QString& id : std::as_const(ids))
            if (view.tile(id))
                out << id;
        return out;
    };
    EXPECT_EQ(made(), ids.mid(0, ReviewView::kTilesPerTurn));
    EXPECT_TRUE(view.tilesPending());

    qsizetype count = made().size();
    int turns = 0;
    while (view.tilesPending() && turns < 100) {
        QCoreApplication::processEvents();
        ++turns;
        EXPECT_LE(made().size() - count, ReviewView::kTilesPerTurn) << "turn " << turns;
        count = made().size();
        EXPECT_EQ(made(), ids.mid(0, count)) << "first groups first";
    }
    EXPECT_EQ(made(), ids);
    test::spinUntil([] { return false; }, 20);
    for (qsizetype i = 1; i < ids.size(); ++i) {
        const QPoint before = view.tile(ids[i - 1])->pos();
        const QPoint at = view.tile(ids[i])->pos();
        // Each tile must lie lower than the one before it or, in the same row, further to the
        // right.
        EXPECT_TRUE(at.y() > before.y() || (at.y() == before.y() && at.x() > before.x())) << qPrintable(ids[i]);
    }
}

// The results come after the view is shown, a few tiles a turn; the Tab key still meets every tile
// before the bar's button.
TEST_F(ReviewViewTest, TheBarStaysTheLastTabStopAfterTilesArrive)
{
    ReviewView view(model);
    show(view);
    QList<ReviewGroup> groups;
    for (int i = 0; i < 2 * ReviewView::kTilesPerTurn + 1; ++i)
        groups << viewGroup(QStringLiteral("g%1").arg(i), {viewItem(QStringLiteral("i%1").arg(i), 100 + i)});
    finish(groups);
    ASSERT_TRUE(test::spinUntil([&] { return !view.tilesPending(); }));
    test::spinUntil([] { return false; }, 20);
    ASSERT_TRUE(view.cleanButton()->isVisible());

    auto stops = [&view] {
        QList<QWidget*> out;
        // The focus chain is a ring, so the walk ends when it comes back to the view. It keeps
        // visible descendants that accept Tab and does not ask whether they are enabled, so the
        // clean button counts although no item is selected.
        for (QWidget* w = view.nextInFocusChain(); w && w != &view; w = w->nextInFocusChain())
            if (view.isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                out << w;
        return out;
    };
    // There must be more stops than groups, one for each tile and the button; otherwise the check
    // on the last stop could pass with hardly any tiles in the chain.
    ASSERT_GT(stops().size(), groups.size());
    EXPECT_EQ(stops().last(), view.cleanButton());

    // An open group's list and inspector are made as it opens, and come before the bar too.
    model.setReviewGroup(QStringLiteral("g0"));
    test::spinUntil([] { return false; }, 20);
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    ASSERT_GT(stops().size(), 1);
    EXPECT_EQ(stops().last(), view.cleanButton());
}
