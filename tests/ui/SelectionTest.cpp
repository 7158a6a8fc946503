// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/PathLabel.h"
#include "ui/RowContainer.h"
#include "ui/RowHoverOpacity.h"
#include "ui/SelectBox.h"

#include "support/Hover.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace tidora;

namespace {
using tidora::test::hoverEnter;
using tidora::test::hoverLeave;
} // namespace

// Checks the parts of a selectable list row: the select box, the path that appears on hover, the
// line it replaces, and the row that holds them. The row is the source of the hover state, which
// the path label and the fading line follow from inside it. The select box only displays the state
// its caller sets, and it draws on the row for its accessible name. Most checks read opacity, tint
// shares or accessibility data right after an event, so those values must be settled by then.
class SelectBoxView : public tidora::test::UiTest {};

// The mark and what a screen reader hears follow the state: a check box, checked or partly checked,
// named by what it chooses (given, or its row's item, or else the state's words) with the state's
// words after it.
TEST_F(SelectBoxView, MarkAndWhatAReaderHearsFollowTheState)
{
    struct Case {
        bool on, partial;
        const char* mark;
        const char* words;
        Qt::CheckState check;
    };
    // When both flags are set, on wins over partial: the mark is the checkmark and the state is
    // fully checked. Partial alone is spoken as not selected, and only the mixed state tells it
    // apart from an empty box.
    const QList<Case> cases{{false, false, "", "선택 안 됨", Qt::Unchecked},
                            {true, false, "checkmark", "선택됨", Qt::Checked},
                            {false, true, "minus", "선택 안 됨", Qt::PartiallyChecked},
                            {true, true, "checkmark", "선택됨", Qt::Checked}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.partial);
        SelectBox box(c.on, c.partial);
        EXPECT_EQ(box.mark(), QString::fromUtf8(c.mark));
        EXPECT_EQ(box.size(), QSize(18, 18));
        // This box has neither a row nor a subject, so the state's words are all it has for a
        // name.
        QAccessibleInterface* alone = QAccessible::queryAccessibleInterface(&box);
        EXPECT_EQ(alone->role(), QAccessible::CheckBox);
        EXPECT_TRUE(alone->state().checkable);
        // The accessibility states are one-bit fields, so they are converted to bool before being
        // compared. A partly checked box reports mixed and not checked.
        EXPECT_EQ(bool(alone->state().checked), c.check == Qt::Checked);
        EXPECT_EQ(bool(alone->state().checkStateMixed), c.check == Qt::PartiallyChecked);
        EXPECT_EQ(alone->text(QAccessible::Name), L(c.words));

        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        auto* inRow = new SelectBox(c.on, c.partial);
        line->addWidget(inRow);
        line->addWidget(new QLabel(QStringLiteral("Spotify")));
        // From here the box has a row around it, so the name comes from the label beside it and
        // the state's words move to the description.
        RowContainer row(content);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(inRow)->text(QAccessible::Name), QStringLiteral("Spotify"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(inRow)->text(QAccessible::Description), L(c.words));
        // A subject given by the caller outranks the text found in the row.
        inRow->setSubject(QStringLiteral("App caches"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(inRow)->text(QAccessible::Name), QStringLiteral("App caches"));
    }
}

// A click is only a request: the signal goes out and isOn() stays false until the caller answers
// with setOn(). A box that toggled itself would run ahead of a caller that refuses the change.
TEST_F(SelectBoxView, ClickAsksTheCallerAndKeepsNoStateOfItsOwn)
{
    SelectBox box(false, false);
    box.show();
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    // (9, 9) is the middle of the 18 by 18 box.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(box.isOn()) << "the caller decides the new state";
    box.setOn(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&box)->state().checked);
}

TEST_F(SelectBoxView, DisabledBoxIsFadedAndNeverClicks)
{
    SelectBox box(true, false, true);
    box.show();
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(clicked.count(), 0);
    // The cast gives null both for no effect and for one of another type, so the assertion below
    // covers both before the opacity is read.
    auto* layer = qobject_cast<LayerEffect*>(box.graphicsEffect());
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.35);
    EXPECT_EQ(box.mark(), QStringLiteral("checkmark")) << "the current look stays, only faded";
}

TEST_F(SelectBoxView, StaysEighteenPointsWithLargeText)
{
    // Set before the box is built, so a box that took its scale at construction would show it
    // here.
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    SelectBox box(true, false);
    EXPECT_EQ(box.sizeHint(), QSize(18, 18));
    EXPECT_EQ(box.size(), QSize(18, 18));
}

class RowView : public tidora::test::UiTest {};

// The path label has a parent but no RowContainer above it, so no hover can ever reveal it. It
// must then stay out of sight and the line at full strength, while the tooltip still gives the
// path.
TEST_F(RowView, OutsideARowThePathIsHiddenAndTheLineShown)
{
    QWidget plain;
    auto* path = new PathLabel(QStringLiteral("~/Library/Caches/x"), &plain);
    auto* line = new QWidget(&plain);
    RowHoverOpacity* fade = RowHoverOpacity::apply(line, false);
    plain.show();
    EXPECT_FALSE(path->isShown());
    EXPECT_EQ(path->drawnOpacity(), 0);
    EXPECT_TRUE(path->accessibleName().isEmpty()) << "hidden from accessibility";
    EXPECT_EQ(path->toolTip(), QStringLiteral("~/Library/Caches/x"));
    EXPECT_EQ(fade->opacity(), 1);
}

// Path and line trade places on one event: opacities 0 and 1 become 1 and 0, and go back on
// leaving. The path has an accessible name while it is shown, so a reader does not hear text that
// is out of sight.
TEST_F(RowView, HoveringTheRowSwapsTheLineForThePath)
{
    auto* content = new QWidget;
    auto* box = new QHBoxLayout(content);
    auto* path = new PathLabel(QStringLiteral("~/Downloads/big.iso"));
    auto* line = new QWidget;
    box->addWidget(path);
    box->addWidget(line);
    RowHoverOpacity* fade = RowHoverOpacity::apply(line, false);
    RowContainer row(content);
    row.show();
    EXPECT_EQ(row.layout()->contentsMargins(), QMargins(12, 9, 12, 9));
    hoverEnter(&row);
    EXPECT_TRUE(row.isHovered());
    EXPECT_TRUE(path->isShown());
    EXPECT_EQ(path->drawnOpacity(), 1);
    EXPECT_EQ(path->accessibleName(), QStringLiteral("~/Downloads/big.iso"));
    EXPECT_EQ(fade->opacity(), 0);
    hoverLeave(&row);
    EXPECT_EQ(path->drawnOpacity(), 0);
    EXPECT_EQ(fade->opacity(), 1);
}

TEST_F(RowView, SelectedRowKeepsItsTintWhetherHoveredOrNot)
{
    RowContainer row(new QWidget, true);
    row.show();
    EXPECT_EQ(row.selectedShare(), 1);
    hoverEnter(&row);
    EXPECT_EQ(row.selectedShare(), 1);
    // Deselected while the pointer is still over it, the row must fall back to the hover tint at
    // once, without waiting for another enter event.
    row.setSelected(false);
    EXPECT_EQ(row.selectedShare(), 0);
    EXPECT_EQ(row.hoverShare(), 1) << "an unselected row is tinted only while hovered";
    hoverLeave(&row);
    EXPECT_EQ(row.hoverShare(), 0);
}

// The row is hovered before the path exists, so the label has missed the enter event. It has to
// take the row's current state when it is moved in.
TEST_F(RowView, APathMovedIntoARowFollowsThatRow)
{
    RowContainer row(new QWidget);
    row.show();
    hoverEnter(&row);
    auto* path = new PathLabel(QStringLiteral("x"));
    (new QHBoxLayout(row.content()))->addWidget(path);
    // A widget added to the layout of a visible parent is otherwise shown only once events run,
    // and none run here.
    path->show();
    EXPECT_TRUE(path->isShown());
}

TEST_F(RowView, LabelsInsideARowKeepTheirOwnInk)
{
    // A row is a button to screen readers; its labels must not take on the buttons' text colour.
    const QColor ink(220, 30, 30);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    // Large bold capitals give broad strokes, so enough pixels carry the pure ink and not just
    // blended edges.
    line->addWidget(Labels::make(QStringLiteral("MMMM MMMM"), Fonts::system(20, QFont::Bold), ink));
    RowContainer row(content);
    row.resize(240, 60);
    row.show();
    const QImage shot = row.grab().toImage();
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 for a pixel close to the ink. The ink itself, 220/30/30, passes; an edge
            // pixel half blended with white, about 237/142/142, does not.
            inked += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(inked, 20);
}
