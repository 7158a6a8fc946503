// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"
#include "features/clean/ConfirmViews.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/SymbolView.h"

#include "support/TestHome.h"

#include <QLabel>
#include <QLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tidora;

namespace {

// Checks the ConfirmViews functions on their own, with plain values and empty callbacks, so no
// run, sheet or model takes part. The helpers that pick warnings, percent texts and titles are
// checked against tables. The view builders return a widget tree that the test owns through a
// unique_ptr and searches by object name, which makes those names part of what is tested. Motion
// and the large text setting are shared state that a test sets before it builds its views.
Consequence consequence(Risk risk, const char* text)
{
    Consequence c;
    c.risk = risk;
    c.text = QString::fromUtf8(text);
    return c;
}

// Keeps the order, so comparing the result with a list of strings checks both which entries were
// chosen and their sequence.
QStringList textsOf(const QList<Consequence>& list)
{
    QStringList out;
    for (const Consequence& c : list)
        out << c.text;
    return out;
}

// Names are numbered from 0: a count of 2 gives "item0" and "item1", and a count of 0 gives an
// empty list.
QList<CleanRun::Failure> failures(int count, const QString& name = QStringLiteral("item"))
{
    QList<CleanRun::Failure> list;
    for (int i = 0; i < count; ++i)
        list << CleanRun::Failure{name + QString::number(i), QStringLiteral("reason")};
    return list;
}

// Every labelled name in `view`, in order: the failure names (tooltips) or the label texts.
template <typename W>
QList<W*> named(QWidget* view, const char* name)
{
    // The search covers the whole subtree, not only direct children. A missing name gives an empty
    // list, so first() on the result needs at least one match.
    return view->findChildren<W*>(QString::fromLatin1(name));
}

} // namespace

// Safe entries and those without text are dropped before the limit applies, and the input order
// stays. In the last case "s" and the empty one go, leaving 1 to 5, of which 1, 2 and 3 are shown;
// the danger entry "4" does not jump ahead of the check entry "3".
TEST(ConfirmViews, OnlyTheFirstThreeWarningsWithTextAreShown)
{
    const struct {
        const char* name;
        QList<Consequence> input;
        QStringList shown;
    } cases[] = {
        {"all safe", {consequence(Risk::safe, "a"), consequence(Risk::safe, "b")}, {}},
        {"no texts", {consequence(Risk::danger, ""), consequence(Risk::check, "")}, {}},
        {"five graded",
         {consequence(Risk::check, "1"), consequence(Risk::safe, "s"), consequence(Risk::danger, "2"),
          consequence(Risk::check, ""), consequence(Risk::check, "3"), consequence(Risk::danger, "4"),
          consequence(Risk::check, "5")},
         {"1", "2", "3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(ConfirmViews::shownConsequences(c.input)), c.shown) << c.name;
}

TEST(ConfirmViews, PercentIsCutTowardZeroAndTitlesFollowTheResult)
{
    // Rounding would turn 0.999 into "100%" while something is still left to do; cut, it is 99,
    // and "100%" appears only at 1.
    const struct {
        double progress;
        const char* text;
    } percents[] = {{0, "0%"}, {0.004, "0%"}, {0.5, "50%"}, {0.999, "99%"}, {1, "100%"}};
    for (const auto& c : percents)
        EXPECT_EQ(ConfirmViews::percent(c.progress), QString::fromLatin1(c.text)) << c.progress;

    // With nothing left behind the title reports success even for 0 bytes. Otherwise the bytes
    // decide: 4096 moved and 2 left is a partial result, 0 moved and 2 left is a failure.
    const struct {
        qint64 bytes;
        int notMoved;
        const char* title;
    } titles[] = {{4096, 0, "휴지통으로 옮겼어요"},
                  {4096, 2, "일부만 옮겼어요"},
                  {0, 2, "옮기지 못했어요"}, // also when only empty items moved
                  {0, 0, "휴지통으로 옮겼어요"}};
    for (const auto& c : titles)
        EXPECT_EQ(ConfirmViews::doneTitle(c.bytes, c.notMoved), QString::fromUtf8(c.title)) << c.bytes << "/" << c.notMoved;
}

TEST(ConfirmViews, ConfirmViewShowsTheRequestAsGiven)
{
    test::TestHome home;
    // A static switch, not part of the view, so it is turned on again at the end of the test.
    Motion::setEnabled(false);
    CleanRequest request;
    // The markup is there on purpose: a title may come from a name on disk and has to appear
    // letter for letter.
    request.title = QStringLiteral("<b>Tool</b> 정리");
    request.message = QStringLiteral("3개 항목");
    request.symbol = QStringLiteral("shippingbox");
    request.confirmLabel = QStringLiteral("휴지통으로 이동");
    request.consequences = {consequence(Risk::danger, "설정이 지워져요"), consequence(Risk::check, "다시 받아야 해요"),
                            consequence(Risk::safe, "안전해요")};

    std::unique_ptr<QWidget> plain(ConfirmViews::confirmView(request, 1.0, [] {}, [] {}));
    // Without an icon the picture is the 60-pixel symbol; the second view below has an icon and
    // gets 64.
    EXPECT_EQ(plain->findChild<QWidget*>(QStringLiteral("picture"))->size(), QSize(60, 60));
    auto* title = plain->findChild<QLabel*>(QStringLiteral("title"));
    // text() returns the same string for rich text too, so only the format shows that the tags are
    // not interpreted.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), request.title);
    auto* confirm = plain->findChild<GradientButton*>(QStringLiteral("confirm"));
    EXPECT_EQ(confirm->title(), request.confirmLabel);
    EXPECT_EQ(confirm->tone(), ButtonTone::destructive);
    const auto lines = named<QWidget>(plain.get(), "consequence");
    // Three consequences went in and the safe one is left out. The other two keep their order,
    // danger in rose and check in amber.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->findChild<SymbolView*>()->color(), Palette::rose());
    EXPECT_EQ(lines[1]->findChild<SymbolView*>()->color(), Palette::amber());
    EXPECT_EQ(lines[0]->property("consequenceId").toUuid(), request.consequences[0].id);
    EXPECT_NE(plain->findChild<QWidget*>(QStringLiteral("undoNote")), nullptr);

    // With only a safe consequence the list is not built at all, not even as an empty container,
    // while the undo note and the cancel button stay.
    request.consequences = {consequence(Risk::safe, "안전해요")};
    request.icon = home.app(QStringLiteral("Applications/Tool.app"), QStringLiteral("com.example.tool"));
    std::unique_ptr<QWidget> withIcon(ConfirmViews::confirmView(request, 1.0, [] {}, [] {}));
    EXPECT_EQ(withIcon->findChild<QWidget*>(QStringLiteral("picture"))->size(), QSize(64, 64));
    EXPECT_EQ(withIcon->findChild<QWidget*>(QStringLiteral("consequences")), nullptr);
    EXPECT_NE(withIcon->findChild<QWidget*>(QStringLiteral("undoNote")), nullptr);
    EXPECT_NE(withIcon->findChild<QWidget*>(QStringLiteral("cancel")), nullptr);
    Motion::setEnabled(true);
}

TEST(ConfirmViews, DoneViewListsFourFailuresAndCountsTheRest)
{
    test::TestHome home;
    const struct {
        int failures;
        bool permission;
        int rows;
        const char* overflow;
        QStringList buttons;
    } cases[] = {
        {4, false, 4, nullptr, {"ok"}},
        {5, false, 4, "외 1개", {"ok"}},
        {7, true, 4, "외 3개", {"openSettings", "ok"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(
            ConfirmViews::doneView(100, c.failures, failures(c.failures, QStringLiteral("<i>x</i>")), c.permission, 1.0,
                                   [] {}, [] {}));
        const auto rows = named<QWidget>(view.get(), "failure");
        // Stops here on a wrong count, since the first() below must not be called on an empty
        // list.
        ASSERT_EQ(rows.size(), c.rows) << c.failures;
        // The full name is read from the tooltip. Its tags must survive there, followed by the
        // index 0 that failures() adds.
        EXPECT_EQ(named<QWidget>(view.get(), "failureName").first()->toolTip(), QStringLiteral("<i>x</i>0"));
        for (QLabel* reason : named<QLabel>(view.get(), "failureReason"))
            EXPECT_EQ(reason->textFormat(), Qt::PlainText);
        auto* overflow = view->findChild<QLabel*>(QStringLiteral("failureOverflow"));
        // A missing label and a null expectation both become an empty string, so one comparison
        // covers the case without overflow. With 7 failures and 4 rows the label counts the other
        // 3.
        EXPECT_EQ(overflow ? overflow->text() : QString(), c.overflow ? QString::fromUtf8(c.overflow) : QString());

        // The hint stands between the list and the buttons; the buttons share one row.
        auto* box = view->layout();
        // Flattens the layout into names from top to bottom, going one level down for the button
        // row. Spacers directly in the box are neither widget nor layout and are skipped; inside a
        // row each item has to be a widget, because it is used without a check.
        QStringList order;
        for (int i = 0; i < box->count(); ++i) {
            if (QWidget* w = box->itemAt(i)->widget())
                order << w->objectName();
            else if (QLayout* row = box->itemAt(i)->layout())
                for (int j = 0; j < row->count(); ++j)
                    order << row->itemAt(j)->widget()->objectName();
        }
        // Although 100 bytes moved, neither the size nor the note is expected here: those belong
        // to the view where nothing was left behind.
        QStringList expected{"doneIcon", "doneTitle", "failures"};
        if (c.permission)
            expected << "permissionHint";
        expected << c.buttons;
        EXPECT_EQ(order, expected) << c.failures;
    }

    // With nothing left over the view has no buttons, unlike the cases above, which end in "ok".
    std::unique_ptr<QWidget> allMoved(ConfirmViews::doneView(4096, 0, {}, false, 1.0, [] {}, [] {}));
    EXPECT_EQ(allMoved->findChild<SymbolView*>(QStringLiteral("doneIcon"))->color(), Palette::mint());
    EXPECT_NE(allMoved->findChild<QLabel*>(QStringLiteral("doneSize")), nullptr);
    EXPECT_NE(allMoved->findChild<QLabel*>(QStringLiteral("doneNote")), nullptr);
    EXPECT_TRUE(allMoved->findChildren<QAbstractButton*>().isEmpty());
}

TEST(ConfirmViews, LargerTextScalesExplicitSizesOnly)
{
    test::TestHome home;
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    // Asserted before use, because the expected sizes below are worked out by hand from 1.15.
    const qreal scale = Fonts::textScale();
    ASSERT_DOUBLE_EQ(scale, 1.15);
    CleanRequest request;
    request.consequences = {consequence(Risk::check, "주의")};
    std::unique_ptr<QWidget> confirm(ConfirmViews::confirmView(request, scale, [] {}, [] {}));
    const QLabel* line = named<QWidget>(confirm.get(), "consequence").first()->findChild<QLabel*>();
    // The base size 13 times 1.15 is 14.95. Going through Fonts::system on both sides compares
    // like with like, whatever it does to turn a size into points.
    EXPECT_DOUBLE_EQ(line->font().pointSizeF(), Fonts::system(14.95).pointSizeF());
    // The title uses a named style, which the view must take as it is; multiplying it by the scale
    // as well would make it differ from Fonts::title3().
    EXPECT_DOUBLE_EQ(confirm->findChild<QLabel*>(QStringLiteral("title"))->font().pointSizeF(),
                     Fonts::title3().pointSizeF());

    std::unique_ptr<QWidget> done(ConfirmViews::doneView(0, 1, failures(1), false, scale, [] {}, [] {}));
    // Here the base size is 13.5, and 13.5 times 1.15 is 15.525.
    EXPECT_DOUBLE_EQ(named<QWidget>(done.get(), "failureName").first()->font().pointSizeF(),
                     Fonts::system(15.525).pointSizeF());
}
