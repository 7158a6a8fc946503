// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppsHubView.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/RunningWatch.h"
#include "features/apps/UninstallView.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"
#include "ui/PageHeader.h"
#include "ui/SegmentedPicker.h"
#include "ui/SwapStage.h"

#include <QBoxLayout>
#include <QShowEvent>
#include <algorithm>

namespace tidora {

namespace {
// Keeps the current tab, its stored setting, the picker and the pane on the stage in step, and
// writes the counts in the header. Choosing a segment and requesting an application both go
// through setTab(), which stores the tab, builds a new pane and refreshes the subtitle. Changes in
// either store or in the running applications refresh the subtitle as well. Showing and hiding the
// page starts and stops the running watch that the installed counts rely on.
const QString kAppsTabKey = QStringLiteral("appsTab");
constexpr int kSwapMs = 180;

// The position in AppsTabs::all doubles as the segment index: the constructor adds the labels in
// that order and turns a chosen index back into a tab through the same array.
int indexOf(AppsTab tab)
{
    return int(std::find(AppsTabs::all.begin(), AppsTabs::all.end(), tab) - AppsTabs::all.begin());
}
} // namespace

QString AppsTabs::raw(AppsTab tab)
{
    return tab == AppsTab::installed ? QStringLiteral("installed") : QStringLiteral("leftovers");
}

QString AppsTabs::label(AppsTab tab)
{
    return tab == AppsTab::installed ? L("설치된 앱") : L("지운 앱의 흔적");
}

std::optional<AppsTab> AppsTabs::fromRaw(const QString& value)
{
    for (AppsTab tab : all)
        if (raw(tab) == value)
            return tab;
    return std::nullopt;
}

AppsTab AppsTabs::stored()
{
    // A missing setting reads as an empty string, which matches no raw name and so falls back to
    // the installed tab.
    return fromRaw(AppPaths::defaults()->value(kAppsTabKey).toString()).value_or(AppsTab::installed);
}

AppsHubView::AppsHubView(AppModel& model, ToolbarSlot* toolbar, QWidget* parent)
    : PanePage(parent, Body::fixed), m_model(model), m_toolbar(toolbar), m_tab(AppsTabs::stored()),
      m_running(new RunningWatch(this))
{
    // The tab's pane spans the width and keeps its own margins; only the header is inset.
    QVBoxLayout* column = this->column();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QStringList labels;
    for (AppsTab tab : AppsTabs::all)
        labels << AppsTabs::label(tab);
    m_picker = new SegmentedPicker(labels, indexOf(m_tab));
    // Its tabs are what the pane shows: it is named after the pane.
    m_picker->setAccessibleName(L("앱"));
    setHeader(new PageHeader(L("앱"), QString(), m_picker));
    auto* top = new QVBoxLayout;
    top->setContentsMargins(28, 28, 28, 0);
    top->addWidget(header());
    column->addLayout(top);

    m_stage = new SwapStage(0, kSwapMs);
    column->addWidget(m_stage, 1);
    m_stage->setView(createPane(m_tab));

    connect(m_picker, &SegmentedPicker::currentChanged, this,
            [this](int index) { setTab(AppsTabs::all[size_t(index)]); });
    connect(&m_model.installed(), &InstalledAppsStore::appsChanged, this, &AppsHubView::refreshSubtitle);
    connect(&m_model.orphans(), &OrphanStore::itemsChanged, this, &AppsHubView::refreshSubtitle);
    connect(m_running, &RunningWatch::changed, this, &AppsHubView::refreshSubtitle);
    // Opening an application from elsewhere while this pane is on screen lands on its list too.
    connect(&m_model, &AppModel::requestedAppURLChanged, this, [this] {
        // The signal also arrives without a request being set; the current tab then stays.
        if (m_model.requestedAppURL())
            setTab(AppsTab::installed);
    });
    // The connections report later changes only, so the first subtitle is written here.
    refreshSubtitle();
}

void AppsHubView::setTab(AppsTab tab)
{
    // Choosing the current tab again keeps its pane and the view state in it. This also ends the
    // round trip if moving the picker below reports a change back to this method.
    if (m_tab == tab)
        return;
    // Set before the picker moves, so that a nested call sees the new tab and returns at once.
    m_tab = tab;
    AppPaths::defaults()->setValue(kAppsTabKey, AppsTabs::raw(tab));
    m_picker->setCurrent(indexOf(tab));
    m_stage->setView(createPane(tab));
    refreshSubtitle();
}

// Builds a new pane on each call. The installed list shares the hub's running watch and toolbar
// slot; the leftovers pane needs the model alone.
QWidget* AppsHubView::createPane(AppsTab tab)
{
    switch (tab) {
    case AppsTab::installed:
        return new UninstallView(m_model, *m_running, m_toolbar);
    case AppsTab::leftovers:
        return new LeftoversView(m_model);
    }
    return nullptr;
}

QWidget* AppsHubView::pane() const
{
    return m_stage->view();
}

// Asks the stage for its view rather than checking the tab; the cast gives null when the view is
// of the other kind.
UninstallView* AppsHubView::uninstallView() const
{
    return qobject_cast<UninstallView*>(m_stage->view());
}

LeftoversView* AppsHubView::leftoversView() const
{
    return qobject_cast<LeftoversView*>(m_stage->view());
}

void AppsHubView::refreshSubtitle()
{
    if (m_tab == AppsTab::installed) {
        const InstalledAppsStore& store = m_model.installed();
        // The second count uses the watch's current snapshot, so an application that starts
        // running leaves it at the next refresh.
        header()->setSubtitle(L("%1$@개 설치됨 · 6개월 넘게 안 쓴 앱 %2$@개", Count(store.apps().size()),
                                Count(store.staleApps(m_running->current()).size())));
    } else {
        const OrphanStore& orphans = m_model.orphans();
        header()->setSubtitle(
            L("지금 Mac에 없는 앱의 흔적 %1$@개 · %2$@", Count(orphans.items().size()), Fmt::size(orphans.total())));
    }
}

void AppsHubView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimised or
    // restored. Only showing by the program itself starts the watch.
    if (!event->spontaneous())
        m_running->start();
}

void AppsHubView::hideEvent(QHideEvent* event)
{
    PanePage::hideEvent(event);
    // The same test as in showEvent(), so a minimised window keeps its watch running.
    if (!event->spontaneous())
        m_running->stop();
}

} // namespace tidora
