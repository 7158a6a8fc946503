// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotsView.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/screenshots/ScreenshotsCleaning.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotGathering.h"
#include "features/screenshots/ShotGrid.h"
#include "features/screenshots/ShotSection.h"
#include "features/settings/SwitchToggle.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/PageHeader.h"
#include "ui/Reveal.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"
#include "ui/SecondaryButton.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QShowEvent>

namespace tidora {

namespace {
// The grids reach a pad past the text line on both sides; everything else is inset by it.
QWidget* inset(QWidget* content)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ShotGrid::kPad, 0, ShotGrid::kPad, 0);
    row->setSpacing(0);
    row->addWidget(content);
    return box;
}
} // namespace

ScreenshotsView::ScreenshotsView(AppModel& model, QWidget* parent)
    : PanePage(parent), m_model(model), m_largeText(Fonts::textScale() > 1), m_reveal(&Reveal::show)
{
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVBoxLayout* column = this->column();
    const QMargins margins = column->contentsMargins();
    column->setContentsMargins(margins.left() - ShotGrid::kPad, margins.top(), margins.right() - ShotGrid::kPad,
                               margins.bottom());
    column->setSpacing(22);

    setHeader(new PageHeader(L("스크린샷"), QString()));
    column->addWidget(inset(header()));

    setScanningView(new ScanningView(L("스크린샷을 모으는 중…")));
    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), L("쌓인 스크린샷이 없어요")));
    m_access = new QWidget;
    auto* accessColumn = new QVBoxLayout(m_access);
    accessColumn->setContentsMargins(0, 0, 0, 0);
    accessColumn->setSpacing(0);
    accessColumn->addWidget(new EmptyStateView(
        QStringLiteral("lock.shield"), L("권한을 허용하면 보여 드릴게요"),
        L("시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근에서 Tidora를 켠 뒤\n‘다시 검사’를 눌러 주세요.")));
    m_rescan = new SecondaryButton(L("다시 검사"), 36, false);
    m_rescan->setSymbol(QStringLiteral("arrow.clockwise"));
    accessColumn->addWidget(m_rescan, 0, Qt::AlignHCenter);
    m_sectionBox = new QWidget;
    auto* sectionColumn = new QVBoxLayout(m_sectionBox);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(22);
    for (QWidget* w : {inset(scanningView()), inset(emptyView()), inset(m_access), m_sectionBox}) {
        w->hide();
        column->addWidget(w);
    }
    column->addStretch(1);

    // Shortened rather than cut when the bar is short of room; whole in its tooltip and in the
    // switch's name.
    m_switchLabel = new ElidedLabel(L("지우는 대신 폴더로 모으기"), Fonts::system(Fonts::scaled(12, m_largeText)),
                                    SystemColors::primary());
    m_switchLabel->setElideMode(Qt::ElideRight);
    m_switchLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_switch = new SwitchToggle(false);
    m_switch->setAccessibleName(m_switchLabel->text());
    auto* clean = new CleanButton(QString(), QStringLiteral("trash"), false, true);
    setActionBar(new ActionBar(QString(), {m_switchLabel, m_switch, clean}), clean);

    ScreenshotsStore& store = m_model.screenshots();
    connect(m_switch, &SwitchToggle::toggled, this, &ScreenshotsView::setCollect);
    connect(cleanButton(), &CleanButton::clicked, this, &ScreenshotsView::clean);
    connect(m_rescan, &SecondaryButton::clicked, this, [this] { scan(&m_model, true); });
    connect(&store, &ScreenshotsStore::shotsChanged, this, &ScreenshotsView::refresh);
    connect(&store, &ScreenshotsStore::isScanningChanged, this, &ScreenshotsView::refresh);
    connect(&store, &ScreenshotsStore::locationListableChanged, this, &ScreenshotsView::refresh);
    connect(&store, &ScreenshotsStore::gatheringChanged, this, &ScreenshotsView::refresh);
    refresh();
}

QCoro::Task<> ScreenshotsView::scan(Guarded<AppModel> model, bool always)
{
    if (model.lost() || (!always && model->screenshots().scanned()))
        co_return;
    auto scanning = model->screenshots().scan();
    co_await scanning;
}

void ScreenshotsView::setCollect(bool collect)
{
    if (m_collect == collect)
        return;
    m_collect = collect;
    if (m_switch->isChecked() != collect)
        m_switch->setChecked(collect);
    refresh();
}

void ScreenshotsView::setRevealer(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

QList<ShotSection*> ScreenshotsView::sections() const
{
    QList<ShotSection*> out;
    for (const QString& title : m_order)
        out << m_sections.value(title);
    return out;
}

void ScreenshotsView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    if (!event->spontaneous())
        scan(&m_model, false);
}

void ScreenshotsView::refresh()
{
    const ScreenshotsStore& store = m_model.screenshots();
    const QList<Shot>& shots = store.shots();
    qint64 total = 0;
    for (const Shot& shot : shots)
        total += shot.size;
    header()->setSubtitle(
        L("%1$@에 %2$@장 · %3$@", FS::tilde(store.location()), Count(shots.size()), Fmt::size(total)));

    const bool scanning = store.isScanning();
    scanningView()->parentWidget()->setVisible(scanning && shots.isEmpty());
    m_sectionBox->setVisible(!shots.isEmpty());
    emptyView()->parentWidget()->setVisible(!scanning && shots.isEmpty() && store.locationListable());
    m_access->parentWidget()->setVisible(!scanning && shots.isEmpty() && !store.locationListable());
    refreshSections();

    const QList<Shot> chosen = ScreenshotsCleaning::chosen(shots);
    qint64 chosenSize = 0;
    for (const Shot& shot : chosen)
        chosenSize += shot.size;
    const Count count(chosen.size());
    actionBar()->setText(chosen.isEmpty() ? L("정리할 항목을 골라 주세요")
                                          : L("%1$@장 선택 · %2$@", count, Fmt::size(chosenSize)));
    cleanButton()->setTitle(m_collect ? L("%1$@장 모으기", count) : L("%1$@장 휴지통으로", count));
    cleanButton()->setSymbol(m_collect ? QStringLiteral("folder") : QStringLiteral("trash"));
    cleanButton()->setEnabled(!chosen.isEmpty() && !(m_collect && store.isGathering()));
    placeBar();
}

// Sections are kept by title: a new selection repaints the tiles in place, and only a changed set of
// dates builds sections anew.
void ScreenshotsView::refreshSections()
{
    const ScreenshotsStore& store = m_model.screenshots();
    const QList<ScreenshotsStore::DateGroup> groups = store.groups();
    QHash<QString, qsizetype> row;
    for (qsizetype i = 0; i < store.shots().size(); ++i)
        row.insert(store.shots()[i].url, i);

    QStringList order;
    auto* column = static_cast<QVBoxLayout*>(m_sectionBox->layout());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        order << group.title;
        ShotSection* section = m_sections.value(group.title);
        if (!section) {
            section = new ShotSection(m_model.screenshots(), group.title, m_largeText);
            // The header only: the entrance draws its view through a pixmap, which for a grid would
            // paint (and fetch the pictures of) every tile, on screen or not.
            riseIn(section->header(), int(g) + 1);
            connect(section, &ShotSection::toggled, this,
                    [this](const QString& path) { m_model.screenshots().toggle(path); });
            connect(section, &ShotSection::revealRequested, this, [this](const QString& path) { m_reveal(path); });
            m_sections.insert(group.title, section);
        }
        if (column->indexOf(section) != int(g)) {
            column->removeWidget(section);
            column->insertWidget(int(g), section);
        }
        QList<Shot> items;
        items.reserve(group.ids.size());
        for (const QString& id : group.ids)
            items << store.shots()[row.value(id)];
        section->setShots(items);
    }
    for (auto it = m_sections.begin(); it != m_sections.end();) {
        if (!order.contains(it.key())) {
            column->removeWidget(*it);
            (*it)->hide();
            (*it)->deleteLater();
            it = m_sections.erase(it);
        } else {
            ++it;
        }
    }
    m_order = order;
}

void ScreenshotsView::clean()
{
    const QList<Shot> chosen = ScreenshotsCleaning::chosen(m_model.screenshots().shots());
    if (chosen.isEmpty())
        return;
    if (m_collect) {
        ShotGathering::gather(&m_model, chosen);
        return;
    }
    QPointer<ScreenshotsStore> store(&m_model.screenshots());
    m_model.setRequest(ScreenshotsCleaning::request(chosen, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
