// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RootView.h"

#include "app/DetailArea.h"
#include "app/FirstRunGuide.h"
#include "app/NavigationMonitor.h"
#include "app/PaneFactory.h"
#include "app/Sidebar.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/settings/AccessStore.h"
#include "ui/ChoosableRow.h"
#include "ui/FocusKeeper.h"
#include "ui/Icons.h"
#include "ui/ListKeys.h"
#include "ui/ToastView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

namespace tidora {

RootView::RootView(AppModel& model, Loc& loc, UpdaterStore* updater, QWidget* parent)
    : QWidget(parent), m_model(model), m_loc(loc), m_updater(updater), m_shownPane(model.pane())
{
    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_sidebar = new Sidebar(model, this);
    m_detail = new DetailArea(updater, this);
    split->addWidget(m_sidebar);
    split->addWidget(m_detail, 1);
    m_detail->setPaneView(createPaneView(m_shownPane, {model, loc, updater, m_detail->toolbarSlot()}, m_detail));

    ToastView* toast = m_detail->toastView();
    toast->setToast(model.toast());
    m_detail->placeToast();
    connect(&model, &AppModel::toastChanged, this, [this, toast] {
        toast->setToast(m_model.toast());
        m_detail->placeToast();
    });
    connect(toast, &ToastView::hoveredChanged, &model, &AppModel::setToastHovered);
    connect(toast, &ToastView::undoRequested, this, [this](const QUuid& entry) {
        landOnRestored(entry);
        undoCleanUp(m_model, entry);
    });

    connect(&model, &AppModel::paneChanged, this, &RootView::showPane);
    // The applications' icons are read while the window is idle, a one at a turn, not all at once
    // when the applications pane is first built.
    connect(&model.installed(), &InstalledAppsStore::appsChanged, this, [this] {
        QStringList paths;
        for (const InstalledApp& app : m_model.installed().apps())
            paths << app.url;
        Icons::prefetch(paths);
    });
}

RootView::~RootView() = default;

void RootView::landOnRestored(const QUuid& entry)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* pane = m_detail->paneView();
    if (!focus || !pane || !m_detail->toastView()->isAncestorOf(focus))
        return;
    QStringList restored;
    for (const HistoryEntry& e : m_model.history().entries())
        if (e.id == entry)
            for (const TrashedFile& file : e.files)
                restored << file.original;
    // The first list of the pane the keys can reach; without one the nearest control will do.
    for (QWidget* list : pane->findChildren<QWidget*>()) {
        ListKeys* keys = ListKeys::of(list);
        if (!keys || !FocusKeeper::usable(list))
            continue;
        list->setFocus(Qt::OtherFocusReason);
        for (QWidget* row : keys->rows())
            if (const auto* item = qobject_cast<ChoosableRow*>(row); item && restored.contains(item->path())) {
                keys->setCurrent(row);
                ListKeys::keepInView(row);
                break;
            }
        return;
    }
}

void RootView::showPane()
{
    if (m_model.pane() == m_shownPane)
        return;
    m_shownPane = m_model.pane();
    // The old pane's picture is taken on this turn and the new pane built on the next: one turn
    // carrying both kept the window from answering for a noticeable moment.
    if (m_detail->fadeOutPane()) {
        QTimer::singleShot(0, this, [this, pane = m_shownPane] {
            if (pane == m_shownPane)
                buildPane();
        });
        return;
    }
    buildPane();
}

void RootView::buildPane()
{
    m_detail->setPaneView(createPaneView(m_shownPane, {m_model, m_loc, m_updater, m_detail->toolbarSlot()}, m_detail));
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_navMonitor)
        m_navMonitor = std::make_unique<NavigationMonitor>(m_model);
    FirstRunGuide::apply(m_model.access(), this);
}

void RootView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_navMonitor.reset();
}

} // namespace tidora
