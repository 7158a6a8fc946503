// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistoryView.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/HistoryFile.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/history/HistoryList.h"
#include "features/history/HistoryRow.h"
#include "features/history/HistoryTile.h"
#include "features/trash/TrashStore.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/LinkButton.h"
#include "ui/Pill.h"

#include "../trash/TrashFixture.h"
#include "support/LoadedHistory.h"
#include "support/Render.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace tidora;
using test::spinUntil;
using test::TestHome;

namespace {

// Runs the history pane over a real history store and a real trash store in a test home, and
// checks its rows, tiles, file lists and texts. A shared scene puts real files into the home's
// Trash for the entries that should be restorable. Counts arrive asynchronously, so the tests spin
// until store and pane have caught up. The scene also fixes the measured size of the Trash,
// because a change of that total is what makes a shown pane count again. Two tests save pictures
// of the pane in the folder named here.
const QString kHistoryScreens = QStringLiteral(TIDORA_TEST_ROOT "/../screens");

// A history of four clean-ups in a test home: one put back, one whose files left the Trash, one still
// in the Trash, and a large one of 31 files still in the Trash. Newest first in the store.
struct HistoryScene {
    HistoryScene()
    {
        const QDateTime now = QDateTime::currentDateTime();
        restored = add(now.addDays(-40), QStringLiteral("arrow.down.circle"), QStringLiteral("다운로드 정리"),
                       QStringLiteral("설치 파일 2개"),
                       {{QStringLiteral("Downloads/a.dmg"), 120'000'000, false},
                        {QStringLiteral("Downloads/b.pkg"), 30'000'000, false}});
        // Marked after add() has stored it, so the entry is stored a second time; having the same
        // id, it replaces the first.
        restored.restored = true;
        history.upsert(restored);
        // 52 + 0 + 9 MB make 61 MB. The flags are false, so no file is created in the Trash and
        // the entry reads as emptied.
        emptied =
            add(now.addDays(-3), QStringLiteral("sparkles"), QStringLiteral("캐시 정리"), QStringLiteral("앱 캐시 3개"),
                {{QStringLiteral("Library/Caches/x"), 52'000'000, false},
                 {QStringLiteral("Library/Caches/y"), 0, false},
                 {QStringLiteral("Library/Caches/z"), 9'000'000, false}});
        inTrash = add(now.addSecs(-3600), QStringLiteral("doc.on.doc"), QStringLiteral("중복 파일 정리"),
                      QStringLiteral("사본 1개"), {{QStringLiteral("Documents/report (1).pdf"), 4'200'000, true}});
        QList<File> many;
        // File i has i MB, except the seventh with none: 31 * 32 / 2 - 7 gives 489 MB. The 31
        // files are one more than a file list shows.
        for (int i = 1; i <= 31; ++i)
            many.append({QStringLiteral("Movies/Render Files/clip-%1.mov").arg(i), i == 7 ? 0 : 1'000'000 * i, true});
        large = add(now.addSecs(-60), QStringLiteral("shippingbox"), QStringLiteral("큰 파일 정리"),
                    QStringLiteral("파일 31개"), many);
        // Replaces the measuring of the Trash with a total the test sets. The function refers to
        // the scene, which therefore has to outlive every measurement.
        trash.setMeasure([this](TrashSizeCache&) { return TrashStore::Measurement{trashInfo(), 0}; });
    }

    struct File {
        QString rel;
        qint64 size;
        bool inTrash;
    };

    // Stores one clean-up. A file marked as in the Trash really is created there; for the others
    // only a path is recorded.
    HistoryEntry add(const QDateTime& date, const QString& symbol, const QString& title, const QString& detail,
                     const QList<File>& files)
    {
        HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = date;
        e.symbol = symbol;
        e.title = title;
        e.detail = detail;
        for (const File& f : files) {
            const QString name = QFileInfo(f.rel).fileName();
            QString trashed = home.path(test::homeTrashRel() + QStringLiteral("/files/") + name);
            // The 4096 bytes are what lies on disk; the size recorded in the entry is f.size, and
            // the sums of the tiles come from that.
            if (f.inTrash)
                trashed = test::trashFile(home, test::homeTrashRel(), name, 4096);
            // The file number is read after the file has been created, so the entry carries the
            // number of the very file in the Trash.
            e.files << TrashedFile{home.path(f.rel), trashed, f.size, FS::fileNumber(trashed), std::nullopt};
        }
        history.upsert(e);
        return e;
    }

    TrashInfo trashInfo() const
    {
        TrashInfo info;
        info.total = trashTotal;
        return info;
    }

    // True once the two entries with files in the Trash have their counts, 1 and 31. The other two
    // are meant to stay at 0, so there is nothing to wait for.
    bool counted() const { return history.restorableCount(inTrash) == 1 && history.restorableCount(large) == 31; }

    // Has to stay above history, whose initialiser asks it for a path; members are built in the
    // order of their declaration.
    TestHome home;
    HistoryStore history{home.path(QStringLiteral("history.json"))};
    TrashStore trash;
    std::atomic<qint64> trashTotal = 0; // as the store starts: the first measurement changes nothing
    HistoryEntry restored, emptied, inTrash, large;
};

// Renders the pane as it really looks, once its entrance has played.
void settleAndRender(QWidget& view, const QString& name)
{
    QElapsedTimer settle;
    settle.start();
    // Spins for a second and a half instead of sleeping, so the animations go on while time
    // passes.
    spinUntil([&] { return settle.elapsed() > 1500; }, 3000);
    EXPECT_TRUE(test::renderToPng(&view, kHistoryScreens + QLatin1Char('/') + name));
}

// isVisibleTo asks whether a label would be visible if w were, so this also works on a widget that
// was never shown.
QStringList labelTexts(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w))
            out << l->text();
    return out;
}

} // namespace

TEST(HistoryView, RowsShowEachEntrysStatusAndTheTilesSumThem)
{
    HistoryScene s;
    QList<QUuid> undone;
    // The callback only notes the id, so a click on a restore button moves no file.
    HistoryView view(s.history, s.trash, [&](QUuid id) { undone << id; });
    view.resize(900, 1100);
    view.show();
    // Counts in the store are not enough: a pending refresh would leave the rows and tiles with
    // the old state.
    ASSERT_TRUE(spinUntil([&] { return s.counted() && !view.refreshPending(); }));

    struct Want {
        const HistoryEntry* entry;
        QString pill;
        bool restoreButton;
    };
    const Want wants[] = {
        {&s.large, QStringLiteral("휴지통에 있음"), true},
        {&s.inTrash, QStringLiteral("휴지통에 있음"), true},
        {&s.emptied, QStringLiteral("휴지통 비워짐 · 되돌릴 수 없음"), false},
        {&s.restored, QStringLiteral("되돌림"), false},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.entry->title.toStdString());
        HistoryRow* row = view.row(w.entry->id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->pill()->text(), w.pill);
        // A row that cannot be restored has no button at all, not a disabled one.
        EXPECT_EQ(row->restoreButton() != nullptr, w.restoreButton);
    }

    // 496 - 7 = 489 million bytes, the sum of the large entry without clip-7.
    const qint64 largeTotal = 1'000'000LL * (31 * 32 / 2 - 7);
    EXPECT_EQ(view.tile(1)->value(), Fmt::size(largeTotal + 4'200'000)) << "restorable: whole totals";
    // The emptied entry's 61 MB are added here but not to the restorable tile. The 150 MB that
    // were put back appear in neither.
    EXPECT_EQ(view.tile(2)->value(), Fmt::size(largeTotal + 4'200'000 + 61'000'000)) << "restored ones count nowhere";
    // The oldest entry gives the date even though it was put back.
    EXPECT_EQ(view.tile(2)->caption(), QStringLiteral("%1부터").arg(Fmt::formatters().date(s.restored.date)));
    EXPECT_FALSE(view.emptyView()->isVisible());

    view.row(s.inTrash.id)->restoreButton()->click();
    EXPECT_EQ(undone, QList<QUuid>{s.inTrash.id});
}

TEST(HistoryView, FileListsShowThirtyLinesAndFoldAgainWhenThePaneLeaves)
{
    HistoryScene s;
    HistoryView view(s.history, s.trash, {});
    view.resize(900, 1100);
    view.show();
    ASSERT_TRUE(spinUntil([&] { return s.counted(); }));

    struct Case {
        const HistoryEntry* entry;
        int lines;
        bool overflow;
    };
    for (const Case& c : {Case{&s.large, 31, true}, Case{&s.emptied, 3, false}}) {
        HistoryRow* row = view.row(c.entry->id);
        EXPECT_EQ(row->toggle()->text(), QStringLiteral("항목 보기"));
        row->toggle()->click();
        QCoreApplication::processEvents();
        // Looked up again after the events ran, so the checks do not depend on the pane keeping
        // the same row widget.
        row = view.row(c.entry->id);
        ASSERT_TRUE(row->fileList());
        EXPECT_EQ(row->toggle()->text(), QStringLiteral("접기"));
        const QStringList texts = labelTexts(row->fileList());
        // 31 files exceed the list by one, so a line for one more appears; three files fit and
        // show none.
        EXPECT_EQ(texts.contains(QStringLiteral("외 1개")), c.overflow);
    }
    // The 30 lines of the large entry: 29 sizes (clip-7 has none) and the overflow line; clip-31 is out.
    const QStringList largeTexts = labelTexts(view.row(s.large.id)->fileList());
    // Only texts of QLabel widgets are collected, and here these are the sizes and the overflow
    // line, not the file names.
    EXPECT_EQ(largeTexts.size(), 29 + 1);
    EXPECT_FALSE(largeTexts.contains(Fmt::size(31'000'000)));
    EXPECT_EQ(labelTexts(view.row(s.emptied.id)->fileList()).size(), 2) << "a file of size 0 has no size";

    // Grown to the full height of its content, so the picture shows everything without scrolling.
    view.resize(900, view.findChild<QScrollArea*>()->widget()->sizeHint().height());
    settleAndRender(view, QStringLiteral("history.png"));

    view.hide();
    view.show();
    // Leaving the pane forgets which entries were unfolded, and the row drops its file list with
    // it.
    EXPECT_TRUE(view.expanded().isEmpty());
    EXPECT_FALSE(view.row(s.large.id)->fileList());

    // The same pane in English, whose texts run longer.
    LocTables::shared().install(QStringLiteral("en"), LocTables::load(QStringLiteral("en")));
    // The language is global to the process and its table is installed before the switch. The
    // English pane is created afterwards, in a scope that ends before Korean is set again.
    LocState::set(QStringLiteral("en"));
    {
        HistoryView english(s.history, s.trash, {});
        english.resize(900, 600);
        english.show();
        english.row(s.inTrash.id)->toggle()->click();
        QCoreApplication::processEvents();
        english.resize(900, english.findChild<QScrollArea*>()->widget()->sizeHint().height());
        settleAndRender(english, QStringLiteral("history-en.png"));
    }
    LocTables::shared().install(QStringLiteral("ko"), {});
    LocState::set(QStringLiteral("ko"));
}

TEST(HistoryView, ANewTrashTotalWhileShownRecountsAndAnUnchangedOneDoesNot)
{
    HistoryScene s;
    HistoryView view(s.history, s.trash, {});
    view.show();
    ASSERT_TRUE(spinUntil([&] { return s.counted(); }));
    // Measures the same total the store started with, so this refresh gives the pane no reason to
    // count again.
    s.trash.refresh();
    ASSERT_TRUE(spinUntil([&] { return s.trash.loaded() && !s.trash.running(); }));
    // Let every recount started so far land before the Trash changes under them.
    Background::workPool()->waitForDone(5000);
    // Results come back to this thread as posted events, and handling one may post another, so a
    // few rounds are run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // The file of one entry leaves the Trash (emptied elsewhere).
    QFile::remove(s.inTrash.files[0].trashed);
    s.trash.refresh(); // same total: the counts stay as they were
    ASSERT_TRUE(spinUntil([&] { return !s.trash.running(); }));
    QCoreApplication::processEvents();
    // The file is already gone, so a recount would have turned this row to emptied. That it still
    // reads as in the Trash shows that none took place.
    EXPECT_EQ(view.row(s.inTrash.id)->status(), HistorySummary::Status::inTrash);

    // Going from 0 to 500 is the change that makes the shown pane count again; the figure itself
    // has no bearing on the entries.
    s.trashTotal = 500;
    s.trash.refresh();
    ASSERT_TRUE(spinUntil([&] { return view.row(s.inTrash.id)->status() == HistorySummary::Status::emptied; }));
    // Its files are still there, so the recount affects only the entry that lost its file.
    EXPECT_EQ(view.row(s.large.id)->status(), HistorySummary::Status::inTrash);
}

// Neither store is given any data, so the tiles and the empty state have to work without a single
// entry.
TEST(HistoryView, AnEmptyHistoryShowsZeroTilesAndTheEmptyState)
{
    TestHome home;
    HistoryStore history(home.path(QStringLiteral("history.json")));
    TrashStore trash;
    HistoryView view(history, trash, {});
    view.resize(900, 700);
    view.show();
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_FALSE(view.list()->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.tile(i)->value(), Fmt::size(0));
    EXPECT_EQ(view.tile(0)->caption(), QStringLiteral("0번 정리"));
    EXPECT_EQ(view.tile(1)->caption(), QStringLiteral("휴지통에 남아 있어요"));
    EXPECT_EQ(view.tile(2)->caption(), QStringLiteral("아직 기록이 없어요"));
    settleAndRender(view, QStringLiteral("history-empty.png"));
}

TEST(HistoryView, ALongHistoryBuildsRowsABatchAtATimeAndKeepsThemAcrossChanges)
{
    TestHome home;
    const QString file = home.path(QStringLiteral("history.json"));
    const QDateTime now = QDateTime::currentDateTime();
    // The recorded Trash paths do not exist, so none of these entries is restorable. Each has one
    // file of 1000 bytes, which keeps the expected sums simple.
    const auto entry = [&](int i, const QDateTime& date) {
        HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = date;
        e.symbol = QStringLiteral("sparkles");
        e.title = QStringLiteral("캐시 정리 %1").arg(i);
        e.detail = QStringLiteral("앱 캐시 1개");
        e.files << TrashedFile{home.path(QStringLiteral("Library/Caches/%1").arg(i)),
                               home.path(QStringLiteral("gone/%1").arg(i)), 1000, std::nullopt, std::nullopt};
        return e;
    };
    QList<HistoryEntry> past;
    // Ten minutes apart and going back in time, so the list is already in the store's order,
    // newest first.
    for (int i = 0; i < 5000; ++i)
        past << entry(i, now.addSecs(-600LL * (i + 1)));
    // Written as one file and then loaded, which avoids 5000 separate changes to the store.
    ASSERT_TRUE(HistoryFile::writeAtomically(file, HistoryFile::encode(past)));
    HistoryStore history(file);
    test::loaded(history);
    TrashStore trash;
    HistoryView view(history, trash, {});
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(spinUntil([&] { return !view.refreshPending(); }));
    QCoreApplication::processEvents();

    // Rows stand in the column in the entries' order, each but the first under a divider.
    HistoryList* list = view.list()->findChild<HistoryList*>();
    ASSERT_TRUE(list);
    const auto expectInOrder = [&] {
        const QList<HistoryEntry>& entries = history.entries();
        // n rows have n - 1 dividers between them: 2n - 1 items, with row i / 2 at each even
        // position i.
        ASSERT_EQ(list->layout()->count(), 2 * view.rowCount() - 1);
        for (int i = 0; i < list->layout()->count(); ++i) {
            QWidget* w = list->layout()->itemAt(i)->widget();
            if (i % 2 == 0)
                EXPECT_EQ(w, view.row(entries[i / 2].id)) << "row " << i / 2;
            else
                EXPECT_FALSE(qobject_cast<HistoryRow*>(w)) << "divider " << i;
        }
    };

    EXPECT_EQ(view.rowCount(), HistoryList::kBatch);
    EXPECT_EQ(view.findChildren<HistoryRow*>().size(), HistoryList::kBatch);
    // The last entry of the first batch has a row, and the next one has none yet.
    EXPECT_TRUE(view.row(past[HistoryList::kBatch - 1].id));
    EXPECT_FALSE(view.row(past[HistoryList::kBatch].id));
    EXPECT_EQ(view.tile(2)->value(), Fmt::size(5000 * 1000LL)) << "the tiles sum every entry, built or not";
    EXPECT_EQ(view.tile(2)->caption(), QStringLiteral("%1부터").arg(Fmt::formatters().date(past.last().date)));
    expectInOrder();

    // Scrolling to the end of the list builds the next batch.
    QScrollBar* bar = view.findChild<QScrollArea*>()->verticalScrollBar();
    // Moving the bar to its end is what asks for more rows; they are there after one round of
    // events.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.rowCount(), 2 * HistoryList::kBatch);
    EXPECT_TRUE(view.row(past[2 * HistoryList::kBatch - 1].id));
    expectInOrder();

    QHash<QUuid, HistoryRow*> built;
    // Remembers the widget of every row built so far, so the checks below can tell a kept row from
    // one rebuilt with the same content.
    for (const HistoryEntry& e : history.entries().first(view.rowCount()))
        built.insert(e.id, view.row(e.id));
    const QUuid unfolded = past[3].id;
    view.row(unfolded)->toggle()->click();

    // In one turn: a chunk of a running clean-up grows the newest entry, and a new one comes in front.
    HistoryEntry grown = past[0];
    grown.files << TrashedFile{home.path(QStringLiteral("Library/Caches/more")), home.path(QStringLiteral("gone/more")),
                               500, std::nullopt, std::nullopt};
    // The entry keeps its id, so this replaces the stored one and adds no row.
    history.upsert(grown, HistoryStore::Durability::journaled);
    const HistoryEntry fresh = entry(5000, now);
    history.upsert(fresh, HistoryStore::Durability::journaled);
    // Read after both changes and before any event runs, so the difference shows how many
    // refreshes the two of them caused.
    const int refreshes = view.refreshes();
    // Delivers only the queued calls waiting for the pane, so the refresh runs without the rest of
    // the event loop.
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    EXPECT_EQ(view.refreshes(), refreshes + 1) << "one refresh for the turn";

    // The new entry gets a row in front, and the rows built before stay; the list is not cut back
    // to whole batches.
    EXPECT_EQ(view.rowCount(), 2 * HistoryList::kBatch + 1);
    ASSERT_TRUE(view.row(fresh.id));
    EXPECT_EQ(view.row(fresh.id)->state().entry.title, fresh.title);
    for (auto it = built.cbegin(); it != built.cend(); ++it)
        EXPECT_EQ(view.row(it.key()), it.value()) << "the row of an entry that stayed is the same widget";
    EXPECT_EQ(view.row(grown.id)->state().entry.files.size(), 2);
    EXPECT_TRUE(view.row(unfolded)->fileList()) << "an unfolded entry stays unfolded";
    // 5001 files of 1000 bytes, and the 500 added to the newest entry.
    EXPECT_EQ(view.tile(2)->value(), Fmt::size(5001 * 1000LL + 500));
    expectInOrder();

    // A window taller than the rows built has no scroll bar to move: rows come until it has one.
    bar->setValue(0);
    view.resize(900, 12000);
    // Each batch only lengthens the page, so this spins until enough of them have come to give the
    // bar a range.
    EXPECT_TRUE(spinUntil([&] { return bar->maximum() > 0; }));
    EXPECT_GT(view.rowCount(), 2 * HistoryList::kBatch + 1);
    expectInOrder();
}

// A row is written in the language shown: an entry that kept its texts' keys follows a switch, an
// older entry without them keeps the words it was stored with.
TEST(HistoryView, RowsFollowTheLanguageShownWhereTheEntryKeptItsTexts)
{
    TestHome home;
    HistoryEntry kept;
    kept.id = QUuid::createUuid();
    kept.date = QDateTime::currentDateTime();
    kept.symbol = QStringLiteral("trash");
    // Keeps the key and its arguments, not just the finished words. The count of 1 also selects
    // the singular, giving "1 item" in English.
    kept.titleText = Lt("캐시 정리");
    kept.detailText = Lt("%1$@개 항목", Count(1));
    // Rendered in the language set now, so the stored words stay Korean after a switch.
    kept.title = kept.titleText->render();
    kept.detail = kept.detailText->render();
    HistoryEntry older = kept;
    // The copy keeps the stored words alone, as an entry without keys would.
    older.titleText.reset();
    older.detailText.reset();

    // Builds a new row on each call, so its texts are those of the language set at that moment.
    const auto rowTexts = [](const HistoryEntry& e) {
        HistoryRow row({e, 0, false, false}, 1.0);
        return labelTexts(&row);
    };
    const struct {
        const char* code;
        const char* title;
        const char* detail;
    } cases[] = {{"en", "Cache Clean-up", "1 item"}, {"de", "Cache-Bereinigung", "1 Objekt"}};
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        LocTables::shared().install(code, LocTables::load(code));
        LocState::set(code);
        const QStringList texts = rowTexts(kept);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title))) << c.code << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.detail))) << c.code << texts.join(u'|').toStdString();
        // Without keys the Korean words have to appear whatever language is set.
        EXPECT_TRUE(rowTexts(older).contains(QStringLiteral("캐시 정리"))) << c.code;
    }
    // Puts the language back, since table and state are shared with the tests that follow.
    LocTables::shared().install(QStringLiteral("ko"), LocTables::load(QStringLiteral("ko")));
    LocState::set(QStringLiteral("ko"));
}
