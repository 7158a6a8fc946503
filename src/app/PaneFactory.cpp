// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PaneFactory.h"

#include "app/UpdaterSource.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/addons/VideoAddonsView.h"
#include "features/apps/AppsHubView.h"
#include "features/backups/BackupsView.h"
#include "features/caches/CachesView.h"
#include "features/developer/DeveloperView.h"
#include "features/downloads/DownloadsView.h"
#include "features/finalcut/FinalCutView.h"
#include "features/history/HistoryView.h"
#include "features/largefiles/LargeFilesView.h"
#include "features/overview/OverviewView.h"
#include "features/review/ReviewView.h"
#include "features/screenshots/ScreenshotsView.h"
#include "features/settings/SettingsView.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {
QWidget* settingsView(const PaneEnvironment& env, QWidget* parent)
{
    auto* source = env.updater ? new UpdaterSource(*env.updater) : nullptr;
    auto* view = new SettingsView(env.model, env.loc, source, parent);
    // The adapter goes with the view; the update store outlives both.
    if (source)
        source->setParent(view);
    // The pane has stored the setting; the window builds its content anew from it.
    QObject::connect(view, &SettingsView::textSizeChanged, &TextSize::shared(), &TextSize::announce);
    return view;
}
} // namespace

QWidget* createPaneView(Pane pane, const PaneEnvironment& env, QWidget* parent)
{
    AppModel& model = env.model;
    switch (pane) {
    case Pane::history:
        return new HistoryView(
            model.history(), model.trash(), [&model](QUuid entry) { undoCleanUp(model, entry); }, parent);
    case Pane::caches:
        return new CachesView(model, parent);
    case Pane::developer:
        return new DeveloperView(model, parent);
    case Pane::settings:
        return settingsView(env, parent);
    case Pane::largeFiles:
        return new LargeFilesView(model, parent);
    case Pane::downloads:
        return new DownloadsView(model, parent);
    case Pane::finalCut:
        return new FinalCutView(model, parent);
    case Pane::backups:
        return new BackupsView(model, parent);
    case Pane::videoAddons:
        return new VideoAddonsView(model, parent);
    case Pane::apps:
        return new AppsHubView(model, env.toolbar, parent);
    case Pane::screenshots:
        return new ScreenshotsView(model, parent);
    case Pane::review:
        return new ReviewView(model, parent);
    case Pane::overview:
        return new OverviewView(model, parent);
    }
    return createPanePlaceholder(pane, parent);
}

QWidget* createPanePlaceholder(Pane pane, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("placeholder-") + Panes::rawValue(pane));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(28, 24, 28, 24);
    column->addWidget(Labels::make(Panes::title(pane),
                                   Fonts::system(Fonts::scaled(26, Fonts::textScale() > 1), QFont::Bold),
                                   SystemColors::primary(), false, view));
    column->addStretch(1);
    return view;
}

void undoCleanUp(AppModel& model, const QUuid& entry)
{
    model.undo(entry); // runs on by itself; its notices tell how it went
}

} // namespace tidora
