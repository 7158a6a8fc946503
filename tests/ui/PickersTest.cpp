// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/ClippedText.h"

#include "support/PaintedText.h"
#include "ui/ClampedLabel.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/PopUpPicker.h"
#include "ui/SegmentedPicker.h"
#include "ui/SystemColors.h"
#include "ui/WrappingLabel.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace tidora;

// Feeds clicks, key presses and widths to the pickers and text labels and reads back what they
// chose, drew or measured. For the pickers, a signal spy separates the user's choices, which must
// be signalled, from setCurrent(), which must stay silent. The label tests start from a width that
// holds the whole text and then take room away, so they check both the uncut text and the way it
// gives in. Full texts are read back through labels(), toolTip() or accessibleName(), since a cut
// may only change what is drawn.
class Pickers : public tidora::test::UiTest {};

// Only the user's choice signals; the caller's own setting moves the thumb silently, and nothing
// moves past either end or onto the segment already chosen.
TEST_F(Pickers, SegmentedPickerChoosesByClickAndArrows)
{
    SegmentedPicker picker({QStringLiteral("Largest"), QStringLiteral("Smallest"), QStringLiteral("Least used")});
    picker.resize(picker.sizeHint());
    QSignalSpy chosen(&picker, &SegmentedPicker::currentChanged);
    EXPECT_EQ(picker.current(), 0);
    EXPECT_EQ(picker.segmentRect(0).width(), picker.segmentRect(2).width()) << "segments share one width";

    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(2).center().toPoint());
    EXPECT_EQ(picker.current(), 2);
    // The last segment is already chosen, so neither this key nor the click after it may signal.
    // The later Left key moves from 2 to 1, which leaves two signals in all, 2 and then 1.
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(2).center().toPoint());
    QTest::keyClick(&picker, Qt::Key_Left);
    EXPECT_EQ(picker.current(), 1);
    picker.setCurrent(0);
    // With three segments, 7 is out of range. It must be ignored rather than clamped, because
    // clamping would leave the picker on 2 instead of 0.
    picker.setCurrent(7);
    EXPECT_EQ(picker.current(), 0);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), 1);
    EXPECT_EQ(picker.segmentAt(QPoint(-5, 2)), -1);
}

// Given less than its ideal width, the picker keeps every segment inside itself and clickable: a
// short label keeps its whole text while a long one gives way, and a cut one is still all there.
TEST_F(Pickers, SegmentedPickerSharesANarrowRoomByItsLabels)
{
    SegmentedPicker picker({QStringLiteral("Zuletzt verwendet"), QStringLiteral("Größe"), QStringLiteral("Name")});
    const int ideal = picker.sizeHint().width();
    struct Case {
        int width;
        bool allWhole;
    };
    // An ideal width of 300 gives cases of 300, 225 and 100. At 225 the equal shares must give way
    // to shares that follow the labels, so that the short ones lend their spare room to the long
    // one; at 100 something has to be cut.
    for (const Case c : {Case{ideal, true}, Case{ideal * 3 / 4, true}, Case{ideal / 3, false}}) {
        SCOPED_TRACE(c.width);
        // The narrowest case never goes below the picker's own minimum, so the test does not ask
        // for a width the widget rules out.
        picker.resize(std::max(c.width, picker.minimumSizeHint().width()), picker.sizeHint().height());
        qreal right = 0;
        for (int i = 0; i < 3; ++i) {
            const QRectF segment = picker.segmentRect(i);
            // The previous segment's right edge is carried along, so this checks order and overlap
            // together, and for the first segment that it starts inside the widget. The 0.01
            // absorbs floating-point rounding.
            EXPECT_GE(segment.left(), right - 0.01);
            right = segment.right();
            EXPECT_EQ(picker.segmentAt(segment.center().toPoint()), i);
        }
        EXPECT_LE(right, picker.width());
        if (c.allWhole)
            EXPECT_EQ(test::paintedText(&picker), picker.labels());
        else
            EXPECT_NE(test::paintedText(&picker), picker.labels());
    }
    EXPECT_EQ(picker.labels().first(), QStringLiteral("Zuletzt verwendet"));
}

// Runs one menu through its life: opened by a click, asked for the same entry, then for another,
// closed and deleted. Only the change from entry 0 to entry 2 may signal.
TEST_F(Pickers, PopUpPickerOffersEveryEntryWithTheShownOneChecked)
{
    PopUpPicker picker({QStringLiteral("500 MB+"), QStringLiteral("1 GB+"), QStringLiteral("5 GB+")}, 0, 130);
    EXPECT_EQ(picker.sizeHint().width(), 130);
    QSignalSpy chosen(&picker, &PopUpPicker::currentChanged);
    // The click has to return while the menu is still open, since the lines below work on that
    // menu. A menu run in its own blocking loop would never let the test get there.
    picker.click();
    ASSERT_TRUE(picker.openMenu());
    QList<QAction*> entries = picker.openMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->isChecked());
    entries[0]->trigger();
    EXPECT_EQ(chosen.count(), 0) << "picking the shown entry changes nothing";
    entries[2]->trigger();
    EXPECT_EQ(picker.current(), 2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    picker.openMenu()->close();
    // No event loop runs between closing the menu and the check below, so its deferred deletion is
    // carried out by hand. Only then may openMenu() answer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picker.openMenu());
    picker.setCurrent(1);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(Pickers, ElidedLabelCutsInTheMiddleAndKeepsTheWholeTextAsTooltip)
{
    const QString path = QStringLiteral("~/Library/Application Support/Google/Chrome/OptGuideOnDeviceModel");
    ElidedLabel label(path, Fonts::monospaced(12), SystemColors::tertiary());
    label.resize(label.sizeHint());
    EXPECT_EQ(label.shownText(), path);
    // Too narrow for the path, so the middle goes while the start and the file name's end stay
    // readable.
    label.resize(120, label.height());
    EXPECT_TRUE(label.shownText().startsWith(QStringLiteral("~/")));
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("Model")));
    EXPECT_LT(label.shownText().size(), path.size());
    EXPECT_EQ(label.toolTip(), path);
}

// Two lines while they hold the text, then cut in the middle; the height follows the lines shown.
TEST_F(Pickers, ClampedLabelWrapsOntoItsLinesThenCutsTheMiddle)
{
    const QString text =
        QStringLiteral("Your Movies folder holds both Motion Templates and Motion Templates.localized");
    ClampedLabel label(text, 2, Fonts::system(12), SystemColors::secondary());
    // The widths below are fractions of this one, so the test does not depend on the font's
    // metrics. shownText() and heightForWidth() take the width as an argument, and the label is
    // never resized.
    const int oneLine = label.sizeHint().width();
    const int lineHeight = label.heightForWidth(oneLine);
    EXPECT_EQ(label.shownText(oneLine), text);
    // Two lines of 2/3 offer 4/3 of the text's width, enough even with some lost at the wrap. Two
    // lines of 1/4 offer only half of it, which forces the cut further down.
    EXPECT_EQ(label.shownText(oneLine * 2 / 3), text) << "a second line holds the rest";
    const int twoLines = label.heightForWidth(oneLine * 2 / 3);
    EXPECT_GT(twoLines, lineHeight * 3 / 2);
    const QString cut = label.shownText(oneLine / 4);
    EXPECT_LT(cut.size(), text.size());
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Your"))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("localized"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QChar(0x2026)));
    EXPECT_EQ(label.heightForWidth(oneLine / 4), twoLines) << "never a third line";
    EXPECT_EQ(label.toolTip(), text);
}

// A word longer than the column breaks inside rather than running past it: at any width, down to a
// sliver, every line is drawn within the label and the label grows taller instead.
TEST_F(Pickers, WrappingLabelBreaksAWordLongerThanItsColumn)
{
    const QString text = QStringLiteral("Apparaatondersteuningsbestanden (oude iOS-versies)");
    for (const int width : {400, 160, 60}) {
        SCOPED_TRACE(width);
        auto* label = new WrappingLabel(text, Fonts::system(13, QFont::DemiBold), SystemColors::primary());
        // A minimum of zero keeps the long word from holding a layout open at its own width.
        EXPECT_EQ(label->minimumSizeHint().width(), 0);
        EXPECT_EQ(test::clippedIn(label, width), "");
    }
    WrappingLabel label(text, Fonts::system(13, QFont::DemiBold), SystemColors::primary());
    EXPECT_GT(label.heightForWidth(60), label.heightForWidth(160));
    EXPECT_EQ(label.accessibleName(), text);
}
