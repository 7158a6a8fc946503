// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotsStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/screenshots/ScreenshotScan.h"
#include "features/screenshots/ShotThumbs.h"
#include "platform/NoReplace.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace tidora {

namespace {
QList<Shot> pruned(const QList<Shot>& shots, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return shots;
    QList<Shot> kept;
    kept.reserve(shots.size());
    for (const Shot& shot : shots)
        if (!CategoryStore::isCovered(shot.url, paths))
            kept << shot;
    return kept;
}

// Whole days from `date` to `now` as the calendar counts them (a day less when the time of day of
// `now` is still before that of `date`).
qint64 wholeDays(const QDateTime& date, const QDateTime& now)
{
    qint64 days = date.date().daysTo(now.date());
    if (days > 0 && date.addDays(days) > now)
        --days;
    return days;
}
} // namespace

ScreenshotsStore::ScreenshotsStore(QObject* parent)
    : CategoryStore(parent), m_scanner(&ScreenshotsStore::collect), m_thumbMaker(&ShotThumbs::make),
      m_mover(&NoReplace::move)
{
    m_location = AppPaths::home() + QStringLiteral("/Desktop");
}

QList<Shot> ScreenshotsStore::collect()
{
    return ScreenshotScan::scan(ScreenshotScan::folders(AppPaths::home()));
}

QString ScreenshotsStore::currentLocation()
{
    return ScreenshotScan::location(AppPaths::home());
}

void ScreenshotsStore::setShots(const QList<Shot>& shots)
{
    m_shots = shots;
    Q_EMIT shotsChanged();
}

QCoro::Task<> ScreenshotsStore::scan()
{
    const Guarded self(this);
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    // The folder is tried here, off the main thread, for the pane's access prompt. A folder that does
    // not exist is no refusal (a Linux home often has no Desktop): only one that is there and will
    // not list asks for access.
    struct Found {
        QList<Shot> shots;
        QString location;
        bool listable = true;
    };
    auto work = Background::run([scanner = m_scanner] {
        const QString folder = currentLocation();
        return Found{scanner(), folder, !QFileInfo::exists(folder) || FS::canList(folder)};
    });
    const Found found = co_await work;
    if (self.lost())
        co_return;
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    m_location = found.location;
    setLocationListable(found.listable);
    setShots(pruned(found.shots, m_cleanedMeanwhile));
    m_cleanedMeanwhile.clear();
    endScan();
}

void ScreenshotsStore::setLocationListable(bool listable)
{
    if (m_locationListable == listable)
        return;
    m_locationListable = listable;
    Q_EMIT locationListableChanged(listable);
}

void ScreenshotsStore::remove(const QSet<QString>& paths)
{
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    const QList<Shot> kept = pruned(m_shots, paths);
    if (kept.size() != m_shots.size())
        setShots(kept);
}

void ScreenshotsStore::toggle(const QString& path)
{
    for (Shot& shot : m_shots)
        if (shot.url == path) {
            shot.selected = !shot.selected;
            Q_EMIT shotsChanged();
            return;
        }
}

void ScreenshotsStore::setSelected(const QSet<QString>& paths, bool selected)
{
    bool changed = false;
    for (Shot& shot : m_shots)
        if (shot.selected != selected && paths.contains(shot.url)) {
            shot.selected = selected;
            changed = true;
        }
    if (changed)
        Q_EMIT shotsChanged();
}

QList<ScreenshotsStore::DateGroup> ScreenshotsStore::groups(const QDateTime& now) const
{
    const QDate today = now.date();
    const Fmt::Formatters formatters = Fmt::formatters();
    QList<DateGroup> out;
    QHash<QString, qsizetype> index;
    // The month title is the costly one; each month is formatted once.
    QHash<int, QString> months;
    for (const Shot& shot : m_shots) {
        const QDateTime date = shot.date.toLocalTime();
        const QDate day = date.date();
        QString title;
        if (day == today)
            title = L("오늘");
        else if (day == today.addDays(-1))
            title = L("어제");
        else if (const qint64 days = wholeDays(date, now); days >= 0 && days < 7)
            title = L("이번 주");
        else if (day.year() == today.year() && day.month() == today.month())
            title = L("이번 달");
        else {
            const int key = day.year() * 12 + day.month();
            auto it = months.find(key);
            if (it == months.end())
                it = months.insert(key, formatters.month(date));
            title = *it;
        }
        auto at = index.find(title);
        if (at == index.end()) {
            at = index.insert(title, out.size());
            out << DateGroup{title, {}};
        }
        out[*at].ids << shot.url;
    }
    return out;
}

void ScreenshotsStore::thumb(const Shot& shot, qreal pixelRatio)
{
    const QString path = shot.url;
    if (m_thumbs.contains(path) || m_loading.contains(path))
        return;
    m_loading.insert(path);
    ++m_pending;
    QtConcurrent::run(ShotThumbs::pool(), [maker = m_thumbMaker, path, pixelRatio] {
        return maker(path, pixelRatio);
    }).then(this, [this, path](const QImage& image) {
        m_thumbs.insert(path, image);
        --m_pending;
        Q_EMIT thumbReady(path);
    });
}

bool ScreenshotsStore::beginGathering()
{
    if (m_gathering)
        return false;
    m_gathering = true;
    Q_EMIT gatheringChanged(true);
    return true;
}

void ScreenshotsStore::endGathering()
{
    if (!m_gathering)
        return;
    m_gathering = false;
    Q_EMIT gatheringChanged(false);
}

void ScreenshotsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

void ScreenshotsStore::setThumbMaker(ThumbMaker maker)
{
    m_thumbMaker = std::move(maker);
}

void ScreenshotsStore::setMover(Mover mover)
{
    m_mover = std::move(mover);
}

} // namespace tidora
