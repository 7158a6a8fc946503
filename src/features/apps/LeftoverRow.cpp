// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LeftoverRow.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

// Builds the row for one related file and keeps it in step with the file's choice and size. The
// constructor lays out the fixed parts, then calls update() for the changing ones, so both paths
// share one piece of code. A press on the box only emits toggled(); the tick changes when update()
// is called with the new state.
LeftoverRow::LeftoverRow(const Leftover& file, bool choosable, QWidget* parent) : QWidget(parent), m_file(file)
{
    const qreal scale = Fonts::textScale();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(12);

    const bool guarded = file.risk != Risk::safe;
    if (guarded || choosable) {
        m_box = new SelectBox(file.selected, false);
        // The path is read from m_file at the press, not captured when the row is built.
        connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggled(m_file.url); });
        row->addWidget(m_box, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_kind = Labels::make(file.kind, Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    column->addWidget(m_kind);
    if (guarded) {
        m_warning =
            Labels::make(L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요."),
                         Fonts::system(12 * scale), Palette::amber(), true);
        column->addWidget(m_warning);
    }
    m_path = new ElidedLabel(FS::tilde(file.url), Fonts::monospaced(12 * scale), SystemColors::secondary());
    column->addWidget(m_path);
    row->addLayout(column, 1);

    m_size = Labels::make(QString(), Fonts::system(13 * scale, QFont::DemiBold), SystemColors::secondary());
    m_size->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(m_size, 0, Qt::AlignTop);
    update(file);
}

// Kind, warning and path are not refreshed, so a file with another path or risk needs a new row.
void LeftoverRow::update(const Leftover& file)
{
    m_file = file;
    // There is no box for a Risk::safe file in a row that is not choosable.
    if (m_box)
        m_box->setState(file.selected, false);
    m_size->setText(Fmt::size(file.size));
    Labels::setColor(m_size, file.selected ? SystemColors::primary() : SystemColors::secondary());
}

} // namespace tidora
