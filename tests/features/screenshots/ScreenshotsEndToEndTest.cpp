// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ScreenshotsView.h"
#include "features/screenshots/ShotSection.h"
#include "features/settings/SwitchToggle.h"
#include "platform/LinuxTrash.h"
#include "platform/NoReplace.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

QStringList shotPaths(const QList<Shot>& shots)
{
    QStringList out;
    for (const Shot& s : shots)
        out << s.url;
    return out;
}

QString capture(test::TestHome& home, const QString& name, const QDateTime& taken, const QByteArray& content = "png")
{
    const QString rel = QStringLiteral("Desktop/") + name;
    home.file(rel, content);
    home.setTimes(rel, taken);
    return home.path(rel);
}

bool scanned(const AppModel& model)
{
    return model.screenshots().scanned() && !model.screenshots().isScanning();
}

void chooseEverything(ScreenshotsView& view)
{
    for (ShotSection* section : view.sections())
        section->selectBox()->click();
}

} // namespace

// The road of one request: the pane lists the Desktop's captures, a section is chosen, the run moves
// them to the Trash and records them, and undo puts them back for the shown pane to find again.
TEST(ScreenshotsEndToEnd, TrashASectionAndUndo)
{
    test::EndToEndModel f;
    AppModel& model = f.model;
    const QDateTime old = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    const QString a = capture(f.home, QStringLiteral("Screenshot 2024-05-10 at 09.00.00.png"), old);
    const QString b = capture(f.home, QStringLiteral("Screenshot 2024-05-10 at 09.01.00.png"), old.addSecs(60));
    const QString kept =
        capture(f.home, QStringLiteral("Screenshot 2024-05-10 at 18.00.00.png"), QDateTime::currentDateTime());
    f.home.file(QStringLiteral("Desktop/screenshot decoy.png"));
    const auto inode = FS::fileNumber(a);

    {
        ScreenshotsView view(model);
        view.resize(1100, 800);
        view.show();
        ASSERT_TRUE(test::spinUntil([&] { return scanned(model); }, 30000));
        ASSERT_EQ(shotPaths(model.screenshots().shots()), (QStringList{kept, b, a}));
        ASSERT_EQ(view.sections().size(), 2);
        view.sections()[1]->selectBox()->click();
        EXPECT_EQ(view.cleanButton()->title(), L("%1$@장 휴지통으로", QStringLiteral("2")));
        view.cleanButton()->click();
    }
    ASSERT_TRUE(model.request());
    EXPECT_EQ(model.request()->title, L("스크린샷 %1$@장을 지울까요?", QStringLiteral("2")));
    auto run = test::runPendingRequest(model);
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_EQ(test::trashList(), (QStringList{a, b}));
    EXPECT_EQ(shotPaths(model.screenshots().shots()), QStringList{kept});

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("스크린샷 정리"));
    EXPECT_EQ(entry.detail, L("스크린샷 %1$@장", Count(2)));
    EXPECT_EQ(entry.symbol, QStringLiteral("camera.viewfinder"));

    ScreenshotsView shown(model);
    shown.resize(1100, 800);
    shown.show();
    QCoro::waitFor(model.undo(entry.id));
    EXPECT_EQ(FS::fileNumber(a), inode);
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return scanned(model); }, 30000));
    EXPECT_EQ(shotPaths(model.screenshots().shots()), (QStringList{kept, b, a}));
}

// Collecting: two months, a name already taken, one file the system refuses to move. Two are moved
// and recorded, the refused one stays chosen, the notice offers undo; undo brings all back and the
// emptied month folder goes while the user's own file, and Pictures, stay.
TEST(ScreenshotsEndToEnd, CollectIntoMonthFoldersAndUndo)
{
    test::EndToEndModel f;
    AppModel& model = f.model;
    const QString pictures = f.home.dir(QStringLiteral("Pictures"));
    const QString collection = pictures + QLatin1Char('/') + L("스크린샷");
    const QString may = capture(f.home, QStringLiteral("Screenshot 2024-05-10 at 09.00.00.png"),
                                QDateTime(QDate(2024, 5, 10), QTime(9, 0)), "may");
    const QString june = capture(f.home, QStringLiteral("Screenshot 2024-06-03 at 09.00.00.png"),
                                 QDateTime(QDate(2024, 6, 3), QTime(9, 0)), "june");
    const QString stuck = capture(f.home, QStringLiteral("Screenshot 2024-06-04 at 09.00.00.png"),
                                  QDateTime(QDate(2024, 6, 4), QTime(9, 0)));
    const QString mine = f.home.file(QStringLiteral("Pictures/") + L("스크린샷") +
                                         QStringLiteral("/2024-06/Screenshot 2024-06-03 at 09.00.00.png"),
                                     QByteArray("mine"));
    // Held until both presses are in, so the second certainly lands while the first runs.
    auto gate = std::make_shared<test::Gate>();
    model.screenshots().setMover([stuck, gate](const QString& from, const QString& to) {
        gate->wait();
        gate->open(1);
        return from == stuck ? EACCES : NoReplace::move(from, to);
    });

    ScreenshotsView view(model);
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return scanned(model); }, 30000));
    ASSERT_EQ(model.screenshots().shots().size(), 3);
    chooseEverything(view);
    view.collectSwitch()->click();
    EXPECT_EQ(view.cleanButton()->title(), L("%1$@장 모으기", QStringLiteral("3")));
    view.cleanButton()->click();
    view.cleanButton()->click(); // a second press while it runs starts nothing
    EXPECT_TRUE(model.screenshots().isGathering());
    EXPECT_EQ(model.cleaningCount(), 1);
    gate->open(1);
    ASSERT_TRUE(test::spinUntil([&] { return !model.screenshots().isGathering(); }, 30000));
    EXPECT_EQ(model.cleaningCount(), 0);

    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->message,
              L("%1$@장을 모았고 %2$@장은 옮기지 못했어요", QStringLiteral("2"), QStringLiteral("1")));
    EXPECT_EQ(model.toast()->style, Toast::Style::warning);
    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(model.toast()->undoEntry, entry.id);
    EXPECT_EQ(entry.title, L("스크린샷 모으기"));
    EXPECT_EQ(entry.symbol, QStringLiteral("folder"));
    EXPECT_EQ(entry.detail, L("%1$@장 → %2$@", QStringLiteral("2"), QStringLiteral("Pictures/") + L("스크린샷")))
        << "the folder the desktop already had, named as it is on disk";
    ASSERT_EQ(entry.files.size(), 2);
    EXPECT_EQ(entry.files[1].trashed.toStdString(),
              QString(collection + QStringLiteral("/2024-05/Screenshot 2024-05-10 at 09.00.00.png")).toStdString());
    EXPECT_EQ(entry.files[0].trashed.toStdString(),
              QString(collection + QStringLiteral("/2024-06/Screenshot 2024-06-03 at 09.00.00 (2).png")).toStdString());
    EXPECT_TRUE(test::trashList().isEmpty()) << "no Trash involved";
    ASSERT_EQ(model.screenshots().shots().size(), 1);
    EXPECT_EQ(model.screenshots().shots()[0].url, stuck);
    EXPECT_TRUE(model.screenshots().shots()[0].selected) << "what did not move stays chosen";

    QCoro::waitFor(model.undo(entry.id));
    EXPECT_TRUE(QFileInfo::exists(may));
    EXPECT_TRUE(QFileInfo::exists(june));
    EXPECT_FALSE(QFileInfo::exists(collection + QStringLiteral("/2024-05"))) << "the emptied month folder goes";
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(pictures));
    ASSERT_TRUE(test::spinUntil([&] { return scanned(model) && model.screenshots().shots().size() == 3; }, 30000));
}

// When nothing moves there is nothing to undo: no history entry, and the pane stays as it was.
TEST(ScreenshotsEndToEnd, NothingMovedWritesNoHistory)
{
    test::EndToEndModel f;
    AppModel& model = f.model;
    const QString a = capture(f.home, QStringLiteral("Screenshot 2024-05-10 at 09.00.00.png"),
                              QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    model.screenshots().setMover([](const QString&, const QString&) { return EACCES; });
    ScreenshotsView view(model);
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return scanned(model); }, 30000));
    chooseEverything(view);
    view.setCollect(true);
    view.cleanButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !model.screenshots().isGathering(); }, 30000));
    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->message, L("옮기지 못했어요 · 권한을 확인해 주세요"));
    EXPECT_EQ(model.toast()->style, Toast::Style::warning);
    EXPECT_FALSE(model.toast()->undoEntry);
    EXPECT_TRUE(model.history().entries().isEmpty());
    EXPECT_EQ(shotPaths(model.screenshots().shots()), QStringList{a});
    EXPECT_FALSE(QFileInfo::exists(f.home.path(QStringLiteral("Pictures/") + L("스크린샷"))))
        << "folders made for moves that all failed go again";
}
