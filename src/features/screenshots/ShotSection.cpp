// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotSection.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotGrid.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSet>

namespace tidora {

namespace {
constexpr int kHeaderGap = 10;
}

ShotSection::ShotSection(ScreenshotsStore& store, const QString& title, bool largeText, QWidget* parent)
    : QWidget(parent), m_store(store), m_title(title)
{
    // The heading with its box comes first, so the Tab key meets the box before the tiles below.
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_box = new SelectBox(m_header);
    m_box->setSubject(title);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    m_grid = new ShotGrid(store, largeText, this);
    m_grid->setAccessibleName(title);
    // The header, which the grid's top pad reaches under, stays on top for clicks.
    m_header->raise();
    m_titleLabel = Labels::make(title, Fonts::system(Fonts::scaled(15, largeText), QFont::DemiBold),
                                SystemColors::primary(), false);
    row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    m_info = Labels::make(QString(), Fonts::system(Fonts::scaled(12.5, largeText)), SystemColors::secondary(), false);
    row->addWidget(m_info, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(m_box, &SelectBox::clicked, this, [this] {
        const QList<Shot>& shots = m_grid->shots();
        QSet<QString> paths;
        bool all = !shots.isEmpty();
        for (const Shot& shot : shots) {
            paths.insert(shot.url);
            all = all && shot.selected;
        }
        m_store.setSelected(paths, !all);
    });
    connect(m_grid, &ShotGrid::toggled, this, &ShotSection::toggled);
    connect(m_grid, &ShotGrid::revealRequested, this, &ShotSection::revealRequested);
}

void ShotSection::setShots(const QList<Shot>& shots)
{
    qint64 size = 0;
    int chosen = 0;
    for (const Shot& shot : shots) {
        size += shot.size;
        chosen += shot.selected ? 1 : 0;
    }
    m_box->setState(!shots.isEmpty() && chosen == shots.size(), chosen > 0);
    m_info->setText(L("%1$@장 · %2$@", Count(shots.size()), Fmt::size(size)));
    m_grid->setShots(shots);
    place();
}

void ShotSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The header sits on the pane's text line; the grid starts a pad further out on every side, so its
// tiles line up with the header and their shadows have room.
void ShotSection::place()
{
    const int pad = ShotGrid::kPad;
    const int headerHeight = m_header->sizeHint().height();
    m_header->setGeometry(pad, 0, std::max(0, width() - 2 * pad), headerHeight);
    const int top = headerHeight + kHeaderGap - pad;
    const int gridHeight = m_grid->heightFor(width());
    m_grid->setGeometry(0, top, width(), gridHeight);
    const int total = top + gridHeight;
    if (minimumHeight() != total || maximumHeight() != total)
        setFixedHeight(total);
}

} // namespace tidora
