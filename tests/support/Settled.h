// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "support/Spin.h"

#include <QCoreApplication>
#include <QEvent>

namespace tidora::test {

/// Whether any of the model's stores is still scanning, its review running, its history loading or
/// a thumbnail on its way.
inline bool modelBusy(const AppModel& m)
{
    const QList<const CategoryStore*> stores{&m.installed(),   &m.orphans(),    &m.caches(), &m.downloads(),
                                             &m.screenshots(), &m.largeFiles(), &m.fcp(),    &m.dev(),
                                             &m.backups(),     &m.addons()};
    for (const CategoryStore* s : stores)
        if (s->isScanning())
            return true;
    return m.isSmartScanning() || m.review().phase() == ReviewStore::Phase::scanning || !m.history().isLoaded() ||
           m.screenshots().thumbsPending() > 0;
}

/// Delivers what is posted and applies the layouts asked for, including those that a first pass asks for
/// again (wrapped texts take their height on a later pass).
inline void applyLayouts()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

/// Lets what a pane started on showing begin, waits until the model is done with it and applies the
/// layouts it asked for; whether that happened before the cap.
inline bool settle(const AppModel& m, int timeoutMs = 60000)
{
    applyLayouts();
    const bool done = spinUntil([&] { return !modelBusy(m); }, timeoutMs);
    applyLayouts();
    return done;
}

} // namespace tidora::test
