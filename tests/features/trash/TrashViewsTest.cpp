// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/EmptyTrashFlow.h"
#include "features/trash/EmptyTrashSheet.h"
#include "features/trash/TrashCan.h"
#include "features/trash/TrashStore.h"
#include "features/trash/TrashTone.h"

#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "ui/GradientButton.h"
#include "ui/SystemColors.h"

#include "TrashFixture.h"
#include "support/Render.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;
using test::spinUntil;
using test::TestHome;

namespace {

const QString kTrashScreens = QStringLiteral(TIDORA_TEST_ROOT "/../screens");

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    spinUntil([&] { return t.elapsed() > ms; }, ms + 2000);
}

QStringList visibleTexts(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w))
            out << l->text();
    return out;
}

} // namespace

TEST(TrashCan, FillRisesWhenShownAndTheLidMovesOnlyWhileVisible)
{
    TrashCan still(0.5, TrashTone::violet(), 46, false);
    TrashCan lively(0.5, TrashTone::violet(), 46, true);
    EXPECT_EQ(lively.sizeHint(), QSize(46, 53)) << "46 × 52.9 points";
    EXPECT_EQ(lively.shownLevel(), 0);
    EXPECT_FALSE(lively.lidLoopRunning()) << "nothing moves before the drawing is on screen";

    still.show();
    lively.show();
    EXPECT_FALSE(still.lidLoopRunning());
    EXPECT_TRUE(lively.lidLoopRunning());
    ASSERT_TRUE(spinUntil([&] { return std::abs(lively.shownLevel() - 0.5) < 0.01; }, 20000));

    lively.hide();
    EXPECT_FALSE(lively.lidLoopRunning());
    EXPECT_FALSE(lively.lidOpen());
    lively.setWiggles(false);
    lively.show();
    EXPECT_FALSE(lively.lidLoopRunning()) << "read again when it comes back on screen";
    EXPECT_LT(lively.shownLevel(), 0.5) << "the fill rises again from empty";
}

TEST(TrashCan, TheOverviewCardLooksByTheTrashTotal)
{
    struct Case {
        qint64 total;
        qreal level;
        bool amber;
        bool wiggles;
    };
    const Case cases[] = {
        {0, 0, false, false},
        {1'000'000, 0.12, false, true},
        {4'000'000'000, 0.2, false, true},
        {9'999'999'999, 9'999'999'999 / 20e9, false, true},
        {10'000'000'000, 0.5, true, true},
        {25'000'000'000, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const TrashCan::Look look = TrashCan::cardLook(c.total);
        EXPECT_DOUBLE_EQ(look.level, c.level);
        EXPECT_EQ(look.colors, c.amber ? TrashTone::amber() : TrashTone::violet());
        EXPECT_EQ(look.wiggles, c.wiggles);
    }
}

TEST(TrashCan, RendersAtThreeFillLevels)
{
    QWidget strip;
    strip.setAutoFillBackground(true);
    QPalette pal = strip.palette();
    pal.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x3a)); // the drawing is white glass: look at it on a dark card
    strip.setPalette(pal);
    auto* row = new QHBoxLayout(&strip);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(24);
    QList<TrashCan*> cans;
    for (const auto& [level, tone, size] :
         {std::tuple{0.0, TrashTone::violet(), 46.0}, std::tuple{0.5, TrashTone::violet(), 46.0},
          std::tuple{1.0, TrashTone::amber(), 46.0}, std::tuple{0.6, TrashTone::amber(), 58.0}}) {
        cans << new TrashCan(level, tone, size, false);
        row->addWidget(cans.last(), 0, Qt::AlignBottom);
    }
    strip.show();
    ASSERT_TRUE(spinUntil([&] { return std::abs(cans[2]->shownLevel() - 1.0) < 0.005; }, 20000));
    settle(1200);
    EXPECT_TRUE(test::renderToPng(&strip, kTrashScreens + QStringLiteral("/trash-can.png"), 4));
}

TEST(EmptyTrashSheet, ConfirmsWithTheRecordAndShowsHowItWent)
{
    TestHome home;
    AppModel model;
    HistoryStore history(home.path(QStringLiteral("history.json")));
    const test::FixtureTrash folders;
    model.trash().setTrash(&folders);
    test::trashFile(home, test::homeTrashRel(), QStringLiteral("old.iso"), 300000);
    test::trashFile(home, test::homeTrashRel(), QStringLiteral("notes.txt"), 4096);
    model.trash().refresh();
    ASSERT_TRUE(spinUntil([&] { return model.trash().loaded() && !model.trash().running(); }));

    EmptyTrashSheet sheet(model, history);
    sheet.show();
    EXPECT_EQ(
        sheet.description(),
        QStringLiteral("휴지통에 있는 2개, %1가 Mac에서 완전히 지워져요.").arg(Fmt::size(model.trash().info().total)));
    EXPECT_DOUBLE_EQ(sheet.drawing()->level(), 0.6);
    EXPECT_TRUE(sheet.emptyButton()->isEnabled());
    model.setCleaningCount(1);
    EXPECT_FALSE(sheet.emptyButton()->isEnabled()) << "a clean-up is running";
    model.setCleaningCount(0);
    settle(1500);
    EXPECT_TRUE(test::renderToPng(&sheet, kTrashScreens + QStringLiteral("/empty-trash-confirm.png")));

    const qint64 before = model.trash().info().total;
    sheet.emptyButton()->click();
    ASSERT_TRUE(spinUntil([&] { return sheet.flow().phase() == EmptyTrashFlow::Phase::done; }));
    EXPECT_TRUE(visibleTexts(&sheet).contains(QStringLiteral("%1를 확보했어요").arg(Fmt::size(before))));
    settle(600);
    EXPECT_TRUE(test::renderToPng(&sheet, kTrashScreens + QStringLiteral("/empty-trash-done.png")));
}

TEST(EmptyTrashSheet, WithoutAReadableTrashItSaysAllFilesAndAFailureShowsItsMessage)
{
    TestHome home;
    AppModel model;
    HistoryStore history(home.path(QStringLiteral("history.json")));
    home.dir(QStringLiteral("vol/.Trash-") + test::uid() + QStringLiteral("/info"));
    home.file(QStringLiteral("elsewhere/x"), 10);
    home.symlink(QStringLiteral("vol/.Trash-") + test::uid() + QStringLiteral("/files"),
                 home.path(QStringLiteral("elsewhere")));
    const test::FixtureTrash folders({home.path(QStringLiteral("vol"))});
    model.trash().setTrash(&folders);
    TrashInfo unreadable;
    unreadable.readable = false;
    unreadable.count = 5;
    unreadable.total = 1234;
    model.trash().setMeasure([&](TrashSizeCache&) { return TrashStore::Measurement{unreadable, 0}; });
    model.trash().refresh();
    ASSERT_TRUE(spinUntil([&] { return model.trash().loaded() && !model.trash().running(); }));

    EmptyTrashSheet sheet(model, history);
    sheet.show();
    EXPECT_EQ(sheet.description(), QStringLiteral("휴지통에 있는 파일이 모두 Mac에서 완전히 지워져요."));
    sheet.emptyButton()->click();
    ASSERT_TRUE(spinUntil([&] { return sheet.flow().phase() == EmptyTrashFlow::Phase::failed; }));
    const QStringList texts = visibleTexts(&sheet);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
        return t.startsWith(home.path(QStringLiteral("vol/.Trash-")));
    })) << texts.join(u'|').toStdString();
    settle(600);
    EXPECT_TRUE(test::renderToPng(&sheet, kTrashScreens + QStringLiteral("/empty-trash-failed.png")));
}

// The keys never delete: Return and Enter leave the question standing (only the empty button,
// pressed as a button, empties), nothing closes the sheet while files are being deleted, and Return
// closes the outcome.
TEST(EmptyTrashSheet, ReturnNeverEmptiesAndNothingClosesItWhileDeleting)
{
    TestHome home;
    AppModel model;
    HistoryStore history(home.path(QStringLiteral("history.json")));
    const test::FixtureTrash folders;
    model.trash().setTrash(&folders);
    const QString item = test::trashFile(home, test::homeTrashRel(), QStringLiteral("old.iso"), 300000);
    // The measurement after the deletion waits here, holding the sheet in its working phase.
    std::atomic<bool> holding{false};
    QSemaphore gate;
    model.trash().setMeasure([&](TrashSizeCache& cache) {
        if (holding)
            gate.acquire();
        return TrashStore::Measurement{TrashStore::scan(cache, folders), 0};
    });
    const auto release = qScopeGuard([&] {
        holding = false;
        gate.release();
    });
    model.trash().refresh();
    ASSERT_TRUE(spinUntil([&] { return model.trash().loaded() && !model.trash().running(); }));

    EmptyTrashSheet sheet(model, history);
    sheet.show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(&sheet, key);
        EXPECT_TRUE(sheet.isVisible()) << key;
        EXPECT_EQ(sheet.flow().phase(), EmptyTrashFlow::Phase::confirm) << key;
    }
    EXPECT_TRUE(QFileInfo::exists(item));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(QFileInfo::exists(item));

    sheet.show();
    QObject::connect(&sheet.flow(), &EmptyTrashFlow::changed, &sheet, [&] {
        if (sheet.flow().phase() == EmptyTrashFlow::Phase::working)
            holding = true;
    });
    sheet.emptyButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !QFileInfo::exists(item) && model.trash().running(); }));
    ASSERT_EQ(sheet.flow().phase(), EmptyTrashFlow::Phase::working);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QTest::keyClick(&sheet, Qt::Key_Return);
    sheet.reject();
    sheet.close();
    EXPECT_TRUE(sheet.isVisible());

    holding = false;
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return sheet.flow().phase() == EmptyTrashFlow::Phase::done; }));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}
