// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SidebarItems.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include <cmath>

namespace tidora::SidebarItems {

namespace {
template <typename List> qint64 sizeSum(const List& items)
{
    qint64 sum = 0;
    for (const auto& item : items)
        sum += item.size;
    return sum;
}

// A size badge once the store has scanned and found something to show.
std::optional<QString> sizeBadge(bool scanned, qint64 bytes)
{
    if (!scanned || bytes <= 0)
        return std::nullopt;
    return Fmt::size(bytes);
}

Row reviewRow(const ReviewStore& review)
{
    switch (review.phase()) {
    case ReviewStore::Phase::scanning:
        return {true, percent(review.progress())};
    case ReviewStore::Phase::done:
        return {false, review.total() > 0 ? std::optional(Fmt::size(review.total())) : std::nullopt};
    case ReviewStore::Phase::idle:
        break;
    }
    return {};
}
} // namespace

QList<Section> sections(const AppModel& model)
{
    QList<Section> list{
        {QString(), {Pane::overview, Pane::review}},
        {QStringLiteral("정리"), {Pane::apps, Pane::caches, Pane::downloads, Pane::screenshots, Pane::largeFiles}},
        {QStringLiteral("상태"), {Pane::history}},
    };
    QList<Pane> extras;
    for (Pane pane : AppModel::extraPaneOrder)
        if (model.discovered().contains(pane) || model.pane() == pane)
            extras.append(pane);
    if (!extras.isEmpty())
        list.append({QStringLiteral("더 보기"), extras});
    return list;
}

QString percent(double progress)
{
    const double whole = std::trunc(std::clamp(progress, 0.0, 1.0) * 100.0);
    return Fmt::percent(qint64(whole));
}

Row row(Pane pane, const AppModel& model)
{
    switch (pane) {
    case Pane::overview:
        return {model.isSmartScanning(), std::nullopt};
    case Pane::review:
        return reviewRow(model.review());
    case Pane::apps: {
        const auto& store = model.installed();
        return {store.isScanning(),
                store.scanned() ? std::optional(L("%1$@개", Count(store.apps().size()))) : std::nullopt};
    }
    case Pane::caches:
        return {model.caches().isScanning(), sizeBadge(model.caches().scanned(), sizeSum(model.caches().items()))};
    case Pane::downloads:
        return {model.downloads().isScanning(),
                sizeBadge(model.downloads().scanned(), sizeSum(model.downloads().items()))};
    case Pane::screenshots: {
        const auto& store = model.screenshots();
        const bool any = store.scanned() && !store.shots().isEmpty();
        return {store.isScanning(),
                any ? std::optional(L("%1$@장", Count(store.shots().size()))) : std::nullopt};
    }
    case Pane::largeFiles:
        return {model.largeFiles().isScanning(), std::nullopt};
    case Pane::finalCut:
        return {model.fcp().isScanning(), sizeBadge(model.fcp().scanned(), model.fcp().cleanableTotal())};
    case Pane::videoAddons: {
        const int problems = model.addons().problems();
        // The warning sign in its text form, never the coloured emoji; not a translated text.
        return {model.addons().isScanning(),
                problems > 0 ? std::optional(QStringLiteral("\u26A0\uFE0E ") + QString::number(problems))
                             : std::nullopt};
    }
    case Pane::backups:
        return {model.backups().isScanning(), sizeBadge(model.backups().scanned(), sizeSum(model.backups().items()))};
    case Pane::developer:
        return {model.dev().isScanning(), sizeBadge(model.dev().scanned(), model.dev().total())};
    case Pane::history:
    case Pane::settings:
        break;
    }
    return {};
}

} // namespace tidora::SidebarItems
