// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewView.h"

#include "core/Guarded.h"
#include "features/AppModel.h"
#include "features/apps/AppRemoval.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/review/ReviewAppFiles.h"
#include "features/review/ReviewCleaning.h"
#include "features/review/ReviewStore.h"

#include <QPointer>

// What the review pane hands to the confirmation sheet: the selection, or one application with
// the related files its search chose.
namespace tidora {

void ReviewView::clean()
{
    auto request = ReviewCleaning::request(m_model);
    if (!request)
        return;
    QPointer<ReviewAppFiles> files(m_files);
    request->onComplete = [prune = request->onComplete, files](const QSet<QString>& moved) {
        prune(moved);
        if (files)
            files->prune(moved);
    };
    m_model.setRequest(*request);
}

namespace {
QCoro::Task<> startRemoval(Guarded<AppModel> model, Guarded<ReviewAppFiles> files, InstalledApp app)
{
    auto search = ReviewAppFiles::leftovers(files, app.url);
    const std::optional<QList<Leftover>> found = co_await search;
    // Leaving the pane does not cancel a removal the user asked for; a request waiting for confirmation is
    // never replaced.
    if (!found || model.lost() || model->request())
        co_return;
    QList<Leftover> chosen;
    for (const Leftover& file : *found)
        if (file.selected)
            chosen << file;
    const QString bundle = app.url;
    model->setRequest(AppRemoval::request(app, chosen, found->size() - chosen.size(),
                                          [model, files, bundle](const QSet<QString>& moved) {
                                              // Other applications' lists may name what went with this one.
                                              if (!files.lost())
                                                  files->prune(moved);
                                              if (model.lost() || !moved.contains(bundle))
                                                  return;
                                              model->installed().remove(moved);
                                              model->review().remove(moved);
                                              if (!files.lost())
                                                  files->forget(bundle);
                                          }));
}
} // namespace

void ReviewView::removeApp(const QString& itemId)
{
    const auto group = openGroup();
    if (!group)
        return;
    for (const ReviewItem& item : group->items) {
        if (item.id != itemId)
            continue;
        if (!item.appURL)
            return;
        const auto app = m_files->app(*item.appURL);
        if (!app)
            return;
        setFocusedItem(item.id);
        startRemoval(&m_model, m_files, *app);
        return;
    }
}

} // namespace tidora
