// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/screenshots/Shot.h"
#include "features/screenshots/ShotCollect.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// The screenshots and screen recordings in the capture folder and on the Desktop, newest first, for
/// the screenshots pane, the sidebar badge and the review; their tile pictures, made on demand; and
/// the guard that lets one collection into month folders run at a time. Main thread; the scan runs on
/// the background pool, pictures on a small pool of their own. Only the newest scan publishes.
class ScreenshotsStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the screenshots; runs on the background pool.
    using Scanner = std::function<QList<Shot>()>;
    /// Makes one tile picture (null: none can be made); runs on the picture pool.
    using ThumbMaker = std::function<QImage(const QString& path, qreal pixelRatio)>;
    using Mover = ShotCollect::Mover;

    /// A date title and the paths under it, in list order.
    struct DateGroup {
        QString title;
        QStringList ids;
        bool operator==(const DateGroup&) const = default;
    };

    explicit ScreenshotsStore(QObject* parent = nullptr);

    /// The scan of the current home. Blocking; any thread.
    static QList<Shot> collect();
    /// Where the system saves captures, read now for the current home. Blocking; any thread.
    static QString currentLocation();

    const QList<Shot>& shots() const { return m_shots; }
    /// Every assignment notifies, equal or not.
    void setShots(const QList<Shot>& shots);
    /// Where the system saves captures, as the last scan read it (~/Desktop before the first).
    const QString& location() const { return m_location; }
    /// Whether that folder could be listed at the last scan, or is not there at all (true before
    /// the first).
    bool locationListable() const { return m_locationListable; }
    void setLocationListable(bool listable);

    /// Scans and, unless a newer scan started meanwhile, publishes what it found less what was
    /// cleaned while it ran, then sets `scanned`. Every item starts unselected. Never fails.
    QCoro::Task<> scan();
    /// Drops every screenshot whose path, or a folder above it, is in `paths` (one change; none when
    /// nothing went). A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);
    /// Flips the choice of the first item with this path; nothing when none has it.
    void toggle(const QString& path);
    /// Sets the choice of every item whose path is in `paths`.
    void setSelected(const QSet<QString>& paths, bool selected);

    /// The items under date titles, seen from `now`: "오늘", "어제", "이번 주" (less than 7 whole
    /// days), "이번 달", then month and year; titles in order of first use.
    QList<DateGroup> groups(const QDateTime& now) const;
    QList<DateGroup> groups() const { return groups(QDateTime::currentDateTime()); }

    /// The tile pictures by path; a null image means none could be made (the pane shows the file's
    /// icon). Entries stay for the life of the process.
    const QHash<QString, QImage>& thumbs() const { return m_thumbs; }
    /// Asks for the picture of `shot` once: nothing when it is there or on its way, whatever the
    /// outcome of an earlier request.
    void thumb(const Shot& shot, qreal pixelRatio = 1);
    /// Pictures asked for and not yet arrived.
    int thumbsPending() const { return m_pending; }

    /// A collection into month folders runs; a second one is refused while it does, whichever view
    /// asks.
    bool isGathering() const { return m_gathering; }
    /// Raises the flag; false (and nothing changes) when it was already up.
    bool beginGathering();
    void endGathering();

    void setScanner(Scanner scanner);
    void setThumbMaker(ThumbMaker maker);
    const Mover& mover() const { return m_mover; }
    void setMover(Mover mover);

Q_SIGNALS:
    void shotsChanged();
    void locationListableChanged(bool listable);
    void thumbReady(const QString& path);
    void gatheringChanged(bool gathering);

private:
    QList<Shot> m_shots;
    QHash<QString, QImage> m_thumbs;
    QSet<QString> m_loading;
    int m_pending = 0;
    bool m_gathering = false;
    bool m_locationListable = true;
    QString m_location;
    Scanner m_scanner;
    ThumbMaker m_thumbMaker;
    Mover m_mover;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
