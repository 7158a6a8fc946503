// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/LocText.h"
#include "platform/TrashInfoFile.h"

#include <QDir>
#include <QFile>

// A Trash with a few items and a history of clean-ups: two still in the Trash (restorable), one whose
// files have left it, and one put back.
using namespace tidora;
using tidora::test::TestHome;

namespace {

const QDateTime kHistoryNow = QDateTime::currentDateTime();

// A file moved into the home Trash as `name`, as if from `originalRel`; returns its record.
TrashedFile trashed(TestHome& h, const QString& originalRel, const QString& name, qint64 bytes, const QDateTime& when)
{
    const QString trash = QStringLiteral(".local/share/Trash");
    const QString item = h.file(trash + QStringLiteral("/files/") + name, bytes);
    h.file(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"),
           TrashInfoFile::text(QFile::encodeName(h.path(originalRel)), when));
    return TrashedFile{h.path(originalRel), item, bytes, FS::fileNumber(item), std::nullopt};
}

// Titles and details kept as key and values, as a clean-up writes them, so the pane shows them in the
// language chosen.
HistoryEntry entry(const QDateTime& date, const QString& symbol, const LocText& title, const LocText& detail,
                   QList<TrashedFile> files, bool restored = false)
{
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = date;
    e.symbol = symbol;
    e.title = title.render();
    e.detail = detail.render();
    e.titleText = title;
    e.detailText = detail;
    e.files = std::move(files);
    e.restored = restored;
    return e;
}

void trashAndHistory(TestHome& h)
{
    const QDateTime hourAgo = kHistoryNow.addSecs(-3600);
    const QDateTime lastWeek = kHistoryNow.addDays(-6);
    QList<TrashedFile> caches{
        trashed(h, QStringLiteral("Library/Caches/com.spotify.client"), QStringLiteral("com.spotify.client"), 12 << 20,
                hourAgo),
        trashed(h, QStringLiteral("Library/Caches/com.google.Chrome"), QStringLiteral("com.google.Chrome"), 16 << 20,
                hourAgo),
    };
    QList<TrashedFile> installers{
        trashed(h, QStringLiteral("Downloads/Slack-4.41.dmg"), QStringLiteral("Slack-4.41.dmg"), 30 << 20, lastWeek),
    };
    // Left the Trash long ago: the paths no longer exist.
    QList<TrashedFile> gone{
        {h.path(QStringLiteral("Movies/Old Project/Render Files")),
         h.path(QStringLiteral(".local/share/Trash/files/Render Files")), 2LL << 30, std::nullopt, std::nullopt},
    };
    QList<TrashedFile> back{
        {h.path(QStringLiteral("Desktop/Screenshot 2026-10-01 at 09.00.00.png")),
         h.path(QStringLiteral(".local/share/Trash/files/Screenshot 2026-10-01 at 09.00.00.png")), 900 << 10,
         std::nullopt, true},
    };
    // A file someone trashed outside Tidora.
    trashed(h, QStringLiteral("Documents/draft-old.pages"), QStringLiteral("draft-old.pages"), 12 << 20,
            kHistoryNow.addDays(-20));

    const QList<HistoryEntry> entries{
        entry(hourAgo, QStringLiteral("shippingbox"), Lt("캐시 정리"),
              LocText::list({QStringLiteral("Spotify"), QStringLiteral("Google Chrome")}, 3), caches),
        entry(lastWeek, QStringLiteral("arrow.down.circle"), Lt("다운로드 폴더 정리"), Lt("%1$@개 항목", Count(1)),
              installers),
        entry(kHistoryNow.addDays(-45), QStringLiteral("film.stack"), Lt("Final Cut Pro 캐시 정리"),
              Lt("라이브러리 %1$@개 · %2$@", Count(1), Lt("렌더 파일")), gone),
        entry(kHistoryNow.addDays(-70), QStringLiteral("camera.viewfinder"), Lt("스크린샷 정리"),
              Lt("스크린샷 %1$@장", Count(1)), back, true),
    };
    const QString folder = h.dir(QStringLiteral(".local/share/Tidora"));
    HistoryFile::writeAtomically(QDir(folder).filePath(QStringLiteral("history.json")), HistoryFile::encode(entries));
}

tidora::demo::Register trashHistoryPart("trash-history", trashAndHistory);

} // namespace
