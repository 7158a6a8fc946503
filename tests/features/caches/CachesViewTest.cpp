// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CachesView.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheRow.h"
#include "features/caches/CacheSectionCard.h"
#include "features/caches/CacheStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/Pill.h"
#include "ui/RefreshLabel.h"
#include "ui/RollingLabel.h"
#include "ui/ScanningView.h"
#include "ui/SelectBox.h"
#include "ui/SizeBar.h"
#include "ui/SymbolView.h"

#include "support/Gate.h"
#include "support/Render.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

CacheItem rowItem(const char* path, CacheKind kind, Risk risk, qint64 size, bool running = false)
{
    CacheItem i;
    i.url = QString::fromUtf8(path);
    i.appName = i.url.section(QLatin1Char('/'), -1);
    i.kind = kind;
    i.risk = risk;
    i.size = size;
    i.running = running;
    i.selected = risk == Risk::safe && !running;
    i.bundleID = QStringLiteral("com.example.") + i.appName.toLower();
    return i;
}

class CachesViewTest : public ::testing::Test {
protected:
    CachesViewTest() { Motion::setEnabled(false); }
    ~CachesViewTest() override { Motion::setEnabled(true); }

    // A store that has scanned these items; the pane then starts no scan of its own.
    void publish(const QList<CacheItem>& items)
    {
        model.caches().setItems(items);
        model.caches().setScanned(true);
    }
    CacheRow* row(CachesView& view, CacheKind kind, int index) { return view.section(kind)->rows().value(index); }

    test::TestHome home;
    AppModel model;
};

} // namespace

TEST_F(CachesViewTest, RowsShowChoiceRunningMarkAndProportionalBars)
{
    publish({rowItem("/h/a/Big", CacheKind::app, Risk::safe, 8'000'000),
             rowItem("/h/a/Runs", CacheKind::app, Risk::safe, 4'000'000, true),
             rowItem("/h/a/Look", CacheKind::app, Risk::check, 2'000'000, true),
             rowItem("/h/l/One", CacheKind::log, Risk::check, 1'000'000)});
    CachesView view(model);
    view.resize(1000, 800);
    view.show();

    CacheRow* big = row(view, CacheKind::app, 0);
    CacheRow* runs = row(view, CacheKind::app, 1);
    CacheRow* look = row(view, CacheKind::app, 2);
    ASSERT_TRUE(big && runs && look);
    EXPECT_DOUBLE_EQ(big->sizeBar()->fraction(), 1.0);
    EXPECT_DOUBLE_EQ(runs->sizeBar()->fraction(), 0.5);
    EXPECT_DOUBLE_EQ(look->sizeBar()->fraction(), 0.25);
    // A running safe folder: pill, disabled box, not chosen.
    EXPECT_TRUE(runs->runningPill()->isVisible());
    EXPECT_FALSE(runs->selectBox()->isEnabled());
    EXPECT_FALSE(runs->selectBox()->isOn());
    // A running folder to look at: the pill beside the raised hand, no box.
    EXPECT_TRUE(look->runningPill()->isVisible());
    EXPECT_TRUE(look->handSymbol()->isVisible());
    EXPECT_FALSE(look->selectBox()->isVisible());
    EXPECT_FALSE(big->runningPill()->isVisible());
    EXPECT_TRUE(big->selectBox()->isOn());
    // Every choosable app folder is chosen (the running one does not count); the log section offers
    // nothing to choose.
    EXPECT_TRUE(view.section(CacheKind::app)->selectAllBox()->isOn());
    const SelectBox* logBox = view.section(CacheKind::log)->selectAllBox();
    EXPECT_FALSE(logBox->isOn() || logBox->isPartial());
    EXPECT_TRUE(row(view, CacheKind::log, 0)->handSymbol()->isVisible());
    EXPECT_FALSE(view.section(CacheKind::sandbox)->isVisible());
    EXPECT_EQ(view.section(CacheKind::app)->totalLabel()->text(), Fmt::size(14'000'000));

    // Pressing the log section's box chooses nothing; the app section's clears it, then fills it.
    view.section(CacheKind::log)->selectAllBox()->click();
    EXPECT_FALSE(model.caches().items()[3].selected);
    view.section(CacheKind::app)->selectAllBox()->click();
    EXPECT_FALSE(model.caches().items()[0].selected);
    EXPECT_FALSE(big->selectBox()->isOn());
    big->selectBox()->click();
    EXPECT_TRUE(model.caches().items()[0].selected);
    EXPECT_TRUE(view.section(CacheKind::app)->selectAllBox()->isOn());
}

// Whose folder it is shows as it is known: an owner the scan names itself (a browser, the
// thumbnails) carries no doubt mark, and each of one application's inner caches says which it is.
TEST_F(CachesViewTest, RowsNameTheirOwnerAndWhichInnerCache)
{
    CacheItem firefox = rowItem("/h/.cache/mozilla", CacheKind::app, Risk::safe, 3'000'000);
    firefox.appName = QStringLiteral("Firefox");
    firefox.namedOwner = true;
    CacheItem stray = rowItem("/h/.cache/stray", CacheKind::app, Risk::check, 2'000'000);
    CacheItem gpu = rowItem("/h/.config/Code/GPUCache", CacheKind::internalCache, Risk::safe, 2'000'000);
    gpu.appName = QStringLiteral("Code");
    CacheItem code = rowItem("/h/.config/Code/Code Cache", CacheKind::internalCache, Risk::safe, 1'000'000);
    code.appName = QStringLiteral("Code");
    publish({firefox, stray, gpu, code});
    CachesView view(model);
    view.resize(1000, 800);
    view.show();

    ASSERT_TRUE(row(view, CacheKind::app, 1) && row(view, CacheKind::internalCache, 1));
    EXPECT_TRUE(row(view, CacheKind::app, 0)->unknownOwnerMark()->isHidden());
    EXPECT_FALSE(row(view, CacheKind::app, 1)->unknownOwnerMark()->isHidden());
    EXPECT_EQ(row(view, CacheKind::internalCache, 0)->nameLabel()->text(), QStringLiteral("Code · GPUCache"));
    EXPECT_EQ(row(view, CacheKind::internalCache, 1)->nameLabel()->text(), QStringLiteral("Code · Code Cache"));
}

// One application's caches in two places read alike by name: a screen reader hears where each lies.
TEST_F(CachesViewTest, RowsOfOneApplicationSayWhereTheyLie)
{
    CacheItem flatpak = rowItem("/h/.var/app/com.spotify.Client/cache", CacheKind::app, Risk::safe, 3'000'000);
    CacheItem snap = rowItem("/h/snap/spotify/common/.cache", CacheKind::app, Risk::safe, 2'000'000);
    flatpak.appName = snap.appName = QStringLiteral("Spotify");
    publish({flatpak, snap});
    CachesView view(model);
    view.resize(1000, 800);
    view.show();

    ASSERT_TRUE(row(view, CacheKind::app, 1));
    QStringList heard;
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row(view, CacheKind::app, i));
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Spotify"));
        heard << a->text(QAccessible::Description);
    }
    EXPECT_TRUE(heard[0].contains(QStringLiteral("com.spotify.Client"))) << heard[0].toStdString();
    EXPECT_TRUE(heard[1].contains(QStringLiteral("snap/spotify"))) << heard[1].toStdString();
}

// A cache only unsure of its owner has a box, unticked, beside the unsure-owner mark; ticked by hand
// it goes into the request, which then says what such a folder is. The section's box never takes it.
TEST_F(CachesViewTest, AFolderOnlyUnsureOfItsOwnerIsChosenByHand)
{
    CacheItem unsure = rowItem("/h/.cache/JetBrains", CacheKind::app, Risk::check, 2'000'000);
    unsure.bundleID.reset();
    unsure.unsureOwner = true;
    publish({rowItem("/h/a/Big", CacheKind::app, Risk::safe, 8'000'000), unsure,
             rowItem("/h/a/Look", CacheKind::app, Risk::check, 1'000'000)});
    CachesView view(model);
    view.resize(1000, 800);
    view.show();

    CacheRow* jetbrains = row(view, CacheKind::app, 1);
    CacheRow* look = row(view, CacheKind::app, 2);
    ASSERT_TRUE(jetbrains && look);
    EXPECT_TRUE(jetbrains->selectBox()->isVisible());
    EXPECT_TRUE(jetbrains->selectBox()->isEnabled());
    EXPECT_FALSE(jetbrains->selectBox()->isOn());
    EXPECT_FALSE(jetbrains->handSymbol()->isVisible());
    EXPECT_TRUE(jetbrains->unknownOwnerMark()->isVisible());
    EXPECT_TRUE(look->handSymbol()->isVisible());
    EXPECT_FALSE(look->selectBox()->isVisible());
    EXPECT_TRUE(view.section(CacheKind::app)->selectAllBox()->isOn());

    jetbrains->selectBox()->click();
    EXPECT_TRUE(model.caches().items()[1].selected);
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    ASSERT_EQ(model.request()->targets.size(), 2);
    EXPECT_EQ(model.request()->targets[1].url, unsure.url);
    ASSERT_EQ(model.request()->consequences.size(), 2);
    EXPECT_EQ(model.request()->consequences[1].risk, Risk::check);
    EXPECT_EQ(model.request()->consequences[1].text,
              L("어느 앱의 캐시인지 확실하지 않은 폴더가 지워져요. 캐시라서 큰 위험은 없어요."));

    // The section's box, all chosen, clears it too; pressed again it leaves it out.
    view.section(CacheKind::app)->selectAllBox()->click();
    view.section(CacheKind::app)->selectAllBox()->click();
    EXPECT_TRUE(model.caches().items()[0].selected);
    EXPECT_FALSE(model.caches().items()[1].selected);
}

TEST_F(CachesViewTest, ActionBarFollowsTheChoiceAndHandsOverTheRequest)
{
    publish({rowItem("/h/a/One", CacheKind::app, Risk::safe, 3'000'000),
             rowItem("/h/a/Two", CacheKind::app, Risk::safe, 1'000'000)});
    CachesView view(model);
    view.resize(1000, 800);
    view.show();
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("%1$@곳 선택 · 실행 중인 앱은 건너뛰어요", QStringLiteral("2")));
    EXPECT_EQ(view.cleanButton()->title(), L("캐시 정리 · %1$@", Fmt::size(4'000'000)));

    view.section(CacheKind::app)->selectAllBox()->click(); // all chosen: clears
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("정리할 캐시를 골라 주세요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    view.cleanButton()->click();
    EXPECT_FALSE(model.request());

    row(view, CacheKind::app, 1)->selectBox()->click();
    ASSERT_TRUE(view.cleanButton()->isEnabled());
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    ASSERT_EQ(model.request()->targets.size(), 1);
    EXPECT_EQ(model.request()->targets[0].url, QStringLiteral("/h/a/Two"));
    // What the sheet reports as moved leaves the list.
    model.request()->onComplete({QStringLiteral("/h/a/Two")});
    ASSERT_EQ(model.caches().items().size(), 1);
    EXPECT_EQ(view.section(CacheKind::app)->rows().size(), 1);
}

// The scanning text while the first scan runs, the empty state when it found nothing; a restore
// rescans even though the store has scanned, and showing a scanned pane does not.
TEST_F(CachesViewTest, ScansWhenShownAndAfterARestore)
{
    auto gate = std::make_shared<Gate>();
    auto scans = std::make_shared<std::atomic<int>>(0);
    model.caches().setScanner([gate, scans](const QList<InstalledApp>&) {
        gate->semaphore.acquire();
        ++*scans;
        return QList<CacheItem>{};
    });
    model.caches().setRunningProbe([] { return RunningApps(); });
    CachesView view(model);
    view.resize(1000, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.caches().isScanning(); }));
    EXPECT_TRUE(view.scanningView()->isVisible());
    EXPECT_FALSE(view.rescanButton()->isEnabled());
    EXPECT_TRUE(view.rescanLabel()->isBusy());

    gate->semaphore.release();
    ASSERT_TRUE(test::spinUntil([&] { return model.caches().scanned() && !model.caches().isScanning(); }));
    EXPECT_FALSE(view.scanningView()->isVisible());
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_TRUE(view.rescanButton()->isEnabled());

    view.hide();
    view.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.caches().isScanning());

    gate->semaphore.release();
    model.setRestoreVersion(model.restoreVersion() + 1);
    ASSERT_TRUE(test::spinUntil([&] { return *scans == 2 && !model.caches().isScanning(); }));
}

// Renders the pane, on the sample home when TIDORA_SAMPLE_HOME names one, else on a small fixture.
TEST_F(CachesViewTest, RendersToPng)
{
    const QString sample = qEnvironmentVariable("TIDORA_SAMPLE_HOME");
    std::optional<test::TestHome> other;
    if (!sample.isEmpty()) {
        other.emplace(sample, true);
    } else {
        home.app(QStringLiteral("Applications/Slack.app"), QStringLiteral("com.tinyspeck.slackmacgap"),
                 QStringLiteral("Slack"));
        home.file(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap/c"), 3'000'000);
        home.file(QStringLiteral("Library/Caches/Homebrew/c"), 2'000'000);
        home.file(QStringLiteral("Library/Application Support/Slack/Cache/c"), 1'500'000);
        home.file(QStringLiteral("Library/Logs/zoom.us/c"), 1'200'000);
    }
    // Slack runs: its folders are marked and left unchosen.
    model.caches().setRunningProbe([] {
        return RunningApps::fromList(
            {{1, QStringLiteral("/Applications/Slack.app"), QStringLiteral("com.tinyspeck.slackmacgap")}});
    });
    CachesView view(model);
    view.resize(1100, sample.isEmpty() ? 800 : 2000);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.caches().scanned() && !model.caches().isScanning(); }, 20000));
    EXPECT_FALSE(model.caches().items().isEmpty());
    const QString out = QDir(QStringLiteral(TIDORA_TEST_ROOT)).filePath(QStringLiteral("../renders/caches.png"));
    EXPECT_TRUE(test::renderToPng(&view, out));
}

// A long list is made a few rows at a turn, top first and in list order across the kinds, so
// opening the pane never makes every row at once; the rest follow on later turns.
TEST_F(CachesViewTest, ALongListIsMadeAFewRowsAtATurnInListOrder)
{
    QList<CacheItem> items;
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i)
        paths.push_back("/h/a/App" + std::to_string(100 + i));
    for (int i = 0; i < 12; ++i)
        paths.push_back("/h/l/Log" + std::to_string(100 + i));
    for (size_t i = 0; i < paths.size(); ++i)
        items << rowItem(paths[i].c_str(), i < 30 ? CacheKind::app : CacheKind::log, Risk::safe,
                         1'000'000 * qint64(100 - i));
    publish(items);
    CachesView view(model);
    const auto made = [&] {
        return view.section(CacheKind::app)->rows().size() + view.section(CacheKind::log)->rows().size();
    };
    EXPECT_EQ(made(), CachesView::kRowsPerTurn);
    EXPECT_EQ(view.section(CacheKind::log)->rows().size(), 0) << "the top of the list comes first";

    ASSERT_TRUE(test::spinUntil([&] { return made() == items.size(); }));
    for (const CacheKind kind : {CacheKind::app, CacheKind::log}) {
        const QList<CacheItem> part = model.caches().items(kind);
        const QList<CacheRow*> rows = view.section(kind)->rows();
        ASSERT_EQ(rows.size(), part.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->item().url, part[i].url);
    }
}

// On a list already on screen, new rows slide in; those a later turn makes come in still, so a long
// list does not set dozens of entrances going at once.
TEST_F(CachesViewTest, OnlyTheFirstTurnsNewRowsSlideIn)
{
    publish({rowItem("/h/a/First", CacheKind::app, Risk::safe, 900'000'000)});
    CachesView view(model);
    Motion::setEnabled(true);
    QList<CacheItem> items;
    for (int i = 0; i < 40; ++i)
        items << rowItem(("/h/a/App" + std::to_string(100 + i)).c_str(), CacheKind::app, Risk::safe,
                         1'000'000 * qint64(100 - i));
    publish(items);
    ASSERT_TRUE(test::spinUntil([&] { return view.section(CacheKind::app)->rows().size() == items.size(); }));
    qsizetype entering = 0;
    for (CacheRow* r : view.section(CacheKind::app)->rows())
        entering += qobject_cast<LayerEffect*>(r->graphicsEffect()) ? 1 : 0;
    EXPECT_LE(entering, CachesView::kRowsPerTurn);
}
