#include "app/PaneFactory.h"

#include "features/AppModel.h"
#include "features/developer/DeveloperView.h"
#include "features/history/HistoryView.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

QWidget* createPaneView(Pane pane, AppModel& model, UpdaterStore* updater, QWidget* parent)
{
    Q_UNUSED(updater);
    switch (pane) {
    case Pane::history:
        return new HistoryView(
            model.history(), model.trash(), [&model](QUuid entry) { undoCleanUp(model, entry); }, parent);
    case Pane::developer:
        return new DeveloperView(model, parent);
    case Pane::overview:
    case Pane::review:
    case Pane::apps:
    case Pane::caches:
    case Pane::downloads:
    case Pane::screenshots:
    case Pane::largeFiles:
    case Pane::finalCut:
    case Pane::videoAddons:
    case Pane::backups:
    case Pane::settings:
        break;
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
    Q_UNUSED(model);
    Q_UNUSED(entry); // the model's undo joins here: model.undo(entry);
}

} // namespace tidora
