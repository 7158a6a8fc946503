#include "app/PaneFactory.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

QWidget* createPaneView(Pane pane, AppModel& model, UpdaterStore* updater, QWidget* parent)
{
    Q_UNUSED(model);
    Q_UNUSED(updater);
    switch (pane) {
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
    case Pane::history:
    case Pane::developer:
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

} // namespace tidora
