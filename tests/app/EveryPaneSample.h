// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SampleContent.h"
#include "core/HistoryEntry.h"
#include "core/HistoryFile.h"
#include "core/LocText.h"
#include "features/largefiles/LargeFile.h"
#include "support/BackupFixtures.h"
#include "support/DevFixtures.h"
#include "support/FCPFixtures.h"
#include "support/SizedFiles.h"
#include "support/TestHome.h"

#include <QDir>

namespace tidora::test {

/// Something for every pane to show, small on disk: applications with long names, caches of each
/// kind, developer caches, downloads and large files whose sizes take the widest figures, a
/// screenshot, a Final Cut library, device backups, motion templates and a history of clean-ups in
/// each state. The large files are handed to the store (`everyPaneLargeFiles`), not written. Dates
/// are fixed, so what the panes show does not turn on the hour the test runs.
inline const QDateTime kEveryPaneDate{QDate(2026, 3, 14), QTime(9, 41)};

inline void fillEveryPane(TestHome& home)
{
    home.app(QStringLiteral("Applications/Trip Planner.app"), QStringLiteral("com.example.trips"),
             QStringLiteral("Trip Planner"), QStringLiteral("1.9"), 5'300'000);
    home.app(QStringLiteral("Applications/Pixel Paint Studio Professional Edition.app"),
             QStringLiteral("com.example.paint"), QStringLiteral("Pixel Paint Studio Professional Edition"),
             QStringLiteral("4.2"), 128 * KiB);
    // Used on different days, so the list's order, and the application shown first, is always the same.
    home.setTimes(QStringLiteral("Applications/Trip Planner.app/Contents/MacOS/Trip Planner"),
                  kEveryPaneDate.addDays(-30), kEveryPaneDate.addDays(-3));
    home.setTimes(QStringLiteral("Applications/Pixel Paint Studio Professional Edition.app/Contents/MacOS/"
                                 "Pixel Paint Studio Professional Edition"),
                  kEveryPaneDate.addDays(-400), kEveryPaneDate.addDays(-240));
    // Caches count from a megabyte on; one of each kind an ordinary home holds.
    home.file(QStringLiteral("Library/Caches/com.example.trips/blob"), 1'500'000);
    home.file(QStringLiteral("Library/Caches/org.unknown.helper/blob"), 1'100'000);
    home.file(QStringLiteral("Library/Logs/com.example.paint/today.log"), 1'100'000);
    home.file(QStringLiteral("Library/Application Support/Code/Cache/data_0"), 1'100'000);
    home.file(QStringLiteral("Library/Caches/com.gone.editor/cache.db"), 64 * KiB);
    // What removed applications left behind, for the leftovers tab to list.
    home.file(QStringLiteral("Library/Saved Application State/com.gone.editor.savedState/windows.plist"), 8 * KiB);
    home.file(QStringLiteral("Library/LaunchAgents/com.gone.editor.plist"), 4 * KiB);
    home.file(QStringLiteral("Library/Containers/net.gone.chat/Data/messages.db"), 48 * KiB);
    home.file(QStringLiteral(".cache/thumbnails/large/0a1b2c.png"), 1'200'000);
    developerCaches(home);
    // Sizes with the widest figures: a long size column has to hold them whole.
    allocatedFile(home.path(QStringLiteral("Downloads/Trip Planner 1.9.dmg")), 48'800'000);
    home.file(QStringLiteral("Downloads/photos-2024.zip"), 40 * KiB);
    home.file(QStringLiteral("Downloads/Unknown Tool Installer.pkg"), 24 * KiB);
    home.file(QStringLiteral("Desktop/Screenshot 2026-01-02 at 10.00.00.png"), samplePicture());

    const QString library = QStringLiteral("Movies/Wedding 2025 - Director's Cut.fcpbundle");
    home.file(library + QStringLiteral("/CurrentVersion.flexolibrary"), 64 * KiB);
    fcpRenderFolders(home, library, 2, 256 * KiB);
    const QString event = library + QStringLiteral("/Ceremony");
    fcpOriginals(home, event, {QStringLiteral("A001.mov")});
    fcpMedia(home, event, FCPKind::proxy, {QStringLiteral("A001.mov")}, 128 * KiB);
    fcpMedia(home, event, FCPKind::optimized, {QStringLiteral("A001.mov")}, 128 * KiB);

    deviceBackup(home, QStringLiteral("00008110-001A2C3E0E38801E"),
                 backupInfo(QStringLiteral("Alexandra's iPhone 15 Pro Max"), QStringLiteral("iPhone16,2"),
                            QStringLiteral("17.5.1"), kEveryPaneDate.addDays(-7)),
                 256 * KiB);
    deviceBackup(home, QStringLiteral("00008027-000B2D4A1E90402E"),
                 backupInfo(QStringLiteral("iPad"), QStringLiteral("iPad13,4"), QStringLiteral("16.7.2"),
                            kEveryPaneDate.addMonths(-8)),
                 128 * KiB, true);

    const QString templates = QStringLiteral("Movies/Motion Templates.localized/Titles.localized/");
    home.file(templates + QStringLiteral("MotionVFX mTitle.localized/Lower Third/Lower Third.moti"), 96 * KiB);
    home.file(templates + QStringLiteral("Solo Title/Solo Title.moti"), 96 * KiB);

    // Clean-ups in each state, kept as key and values so they read in the language shown.
    const auto entry = [&](int daysAgo, const QString& symbol, const LocText& title, const LocText& detail,
                           qint64 bytes, std::optional<bool> restored) {
        HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = kEveryPaneDate.addDays(-daysAgo);
        e.symbol = symbol;
        e.titleText = title;
        e.detailText = detail;
        e.title = title.render();
        e.detail = detail.render();
        e.files << TrashedFile{home.path(QStringLiteral("Library/Caches/com.spotify.client")),
                               home.path(QStringLiteral(".local/share/Trash/files/com.spotify.client")), bytes,
                               std::nullopt, restored};
        e.restored = restored.value_or(false);
        return e;
    };
    const QList<HistoryEntry> entries{
        entry(1, QStringLiteral("shippingbox"), Lt("캐시 정리"),
              LocText::list({QStringLiteral("Spotify"), QStringLiteral("Google Chrome")}, 3), 29'400'000, std::nullopt),
        entry(45, QStringLiteral("film.stack"), Lt("Final Cut Pro 캐시 정리"),
              Lt("라이브러리 %1$@개 · %2$@", Count(1), Lt("렌더 파일")), 2'150'000'000, std::nullopt),
        entry(70, QStringLiteral("camera.viewfinder"), Lt("스크린샷 정리"), Lt("스크린샷 %1$@장", Count(12)), 922'000,
              true),
    };
    HistoryFile::writeAtomically(
        QDir(home.dir(QStringLiteral(".local/share/Tidora"))).filePath(QStringLiteral("history.json")),
        HistoryFile::encode(entries));
}

/// Large files for the store to hand out instead of scanning: the user's own, with the widest sizes,
/// and two that applications own. They have no last use: that column is as wide as its longest
/// possible text whatever it shows.
inline QList<LargeFile> everyPaneLargeFiles(const TestHome& home)
{
    const auto file = [&](const QString& rel, const QString& kind, qint64 size, std::optional<QString> owner) {
        LargeFile f;
        f.url = home.path(rel);
        f.kind = kind;
        f.size = size;
        f.created = kEveryPaneDate.addDays(-400);
        f.owner = std::move(owner);
        return f;
    };
    return {
        file(QStringLiteral("Movies/Wedding 2024 - Final Cut Export (4K HDR Master).mov"),
             QStringLiteral("QuickTime movie"), 888'800'000, std::nullopt),
        file(QStringLiteral("Downloads/Sample Footage 4K.zip"), QStringLiteral("ZIP archive"), 520'000'000,
             std::nullopt),
        file(QStringLiteral("Documents/Photo Archive 2019.zip"), QStringLiteral("ZIP archive"), 500'000'000,
             std::nullopt),
        file(QStringLiteral("Library/Application Support/Google/Chrome/weights.bin"), QString(), 510'000'000,
             QStringLiteral("Google Chrome")),
        file(QStringLiteral("Library/Containers/com.example.sketchbook/Data/Brushes.cache"), QString(), 500'000'000,
             QStringLiteral("Sketchbook")),
    };
}

} // namespace tidora::test
