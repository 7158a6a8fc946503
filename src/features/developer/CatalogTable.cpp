// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/CatalogTable.h"

#include "core/Localization.h"
#include "core/Pane.h"
#include "ui/CountingSize.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/ListKeys.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/PathLabel.h"
#include "ui/RiskBadge.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"
#include "ui/TableHeading.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {

/// `view` in a cell of `width`, held at one side.
QWidget* cell(QWidget* view, int width, Qt::Alignment align)
{
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 0, align | Qt::AlignVCenter);
    return box;
}

// Room for every grade's badge whole, so no row's answer is cut.
int gradeWidth()
{
    int widest = CatalogTable::kGradeWidth;
    for (const Risk risk : {Risk::safe, Risk::check, Risk::danger})
        widest = std::max(widest, RiskBadge(risk, true).sizeHint().width());
    return widest;
}

} // namespace

CatalogTable::CatalogTable(QWidget* parent) : QWidget(parent), m_scale(Fonts::textScale()), m_gradeWidth(gradeWidth())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = TableHeading::stack(column, headerRow());
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(this, Panes::title(Pane::developer));
}

QWidget* CatalogTable::headerRow()
{
    const QFont font = Fonts::system(12.5 * m_scale, QFont::DemiBold);
    auto* header = new QWidget;
    QHBoxLayout* row = TableHeading::row(header);
    auto* boxCell = new QWidget;
    boxCell->setFixedWidth(18);
    row->addWidget(boxCell);
    row->addWidget(TableHeading::cell(L("항목"), font, kNameWidth, 0.75, Qt::AlignLeft));
    // Every entry carries a grade, so the column answers its heading with the shared badge.
    row->addWidget(TableHeading::cell(L("지워도 될까요"), font, m_gradeWidth, 0.75, Qt::AlignLeft));
    // Shortened with an ellipsis in a narrow window rather than cut mid-letter; the whole question is
    // its tooltip.
    auto* what = new ElidedLabel(L("지우면 어떻게 되나요"), font, SystemColors::secondary());
    what->setElideMode(Qt::ElideRight);
    what->setToolTip(L("지우면 어떻게 되나요"));
    what->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(what, 1);
    row->addWidget(TableHeading::cell(L("용량"), font, kSizeWidth, 0.75, Qt::AlignRight));
    return header;
}

void CatalogTable::setItems(const QList<CatalogItem>& items)
{
    QStringList ids;
    for (const CatalogItem& item : items)
        ids << item.id();
    if (ids == m_ids) {
        for (qsizetype i = 0; i < items.size(); ++i)
            fill(m_rowWidgets[i], items[i], true);
        return;
    }
    for (Row& row : m_rowWidgets)
        delete row.container->parentWidget();
    m_rowWidgets.clear();
    m_ids = ids;
    for (const CatalogItem& item : items) {
        Row row = makeRow(item);
        m_rowWidgets << row;
        m_rows->addWidget(row.container->parentWidget());
    }
}

CatalogTable::Row CatalogTable::makeRow(const CatalogItem& item)
{
    Row r{};
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    r.box = new SelectBox(item.selected, false);
    // Space ticks the row from its list; the box is no stop of its own for the Tab key.
    r.box->setFocusPolicy(Qt::NoFocus);
    const QString id = item.id();
    connect(r.box, &SelectBox::clicked, this, [this, id] { Q_EMIT toggleRequested(id); });
    line->addWidget(r.box, 0, Qt::AlignVCenter);

    auto* names = new QWidget;
    names->setFixedWidth(kNameWidth);
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    // A long name wraps within its column rather than being cut, inside a word that is longer than
    // the column.
    r.name = new WrappingLabel(QString(), Fonts::system(13 * m_scale, QFont::DemiBold), SystemColors::primary());
    r.name->setFixedWidth(kNameWidth);
    r.path = new PathLabel(item.path);
    nameColumn->addWidget(r.name);
    nameColumn->addWidget(r.path);
    line->addWidget(names, 0, Qt::AlignVCenter);

    r.badge = new RiskBadge(item.risk, true);
    line->addWidget(cell(r.badge, m_gradeWidth, Qt::AlignLeft));

    // Takes what the fixed columns leave, down to a sliver in a narrow window with a large desktop
    // text: the table then grows longer, never wider than the pane.
    r.consequence =
        new WrappingLabel(QString(), Fonts::system(13.5 * m_scale), Palette::withOpacity(SystemColors::primary(), 0.8));
    line->addWidget(r.consequence, 1, Qt::AlignVCenter);

    r.size = new CountingSize(0, Fonts::system(13.5 * m_scale, QFont::DemiBold));
    line->addWidget(cell(r.size, kSizeWidth, Qt::AlignRight));

    r.container = new RowContainer(content, item.selected);
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(r.container);
    fill(r, item, false);
    // New rows count up from zero, as sizes arriving from a scan do.
    r.size->animateTo(double(item.size), Motion::row());
    return r;
}

void CatalogTable::fill(Row& r, const CatalogItem& item, bool animated)
{
    r.box->setOn(item.selected);
    r.container->setSelected(item.selected);
    r.name->setText(item.name);
    r.path->setText(item.path);
    r.consequence->setText(item.consequence);
    if (animated)
        r.size->animateTo(double(item.size), Motion::row());
}

SelectBox* CatalogTable::selectBox(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].box : nullptr;
}

RowContainer* CatalogTable::row(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].container : nullptr;
}

} // namespace tidora
