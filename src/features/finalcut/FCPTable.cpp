#include "features/finalcut/FCPTable.h"

#include "core/Localization.h"
#include "features/finalcut/FCPSizeCell.h"
#include "ui/CountingSize.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"
#include "ui/TableHeading.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

namespace {

constexpr int kLocationKept = 80;

/// `view` in a cell of `width`, held at its trailing edge.
QWidget* trailingCell(QWidget* view, int width)
{
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(view, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

FCPTable::FCPTable(QWidget* parent) : QWidget(parent), m_scale(Fonts::textScale())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = TableHeading::stack(column, headerRow());
}

QWidget* FCPTable::headerRow()
{
    const QFont font = Fonts::system(12.5 * m_scale, QFont::DemiBold);
    auto* header = new QWidget;
    QHBoxLayout* row = TableHeading::row(header);
    m_headerBox = new SelectBox(false, false);
    connect(m_headerBox, &SelectBox::clicked, this, [this] { Q_EMIT toggleAllRequested(); });
    row->addWidget(m_headerBox, 0, Qt::AlignVCenter);
    auto* name = Labels::make(L("라이브러리"), font, SystemColors::secondary());
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);
    for (FCPKind kind : FCPKinds::allCases) {
        m_headerCells << TableHeading::cell(FCPKinds::label(kind), font, kColumnWidth, 0.65, Qt::AlignRight);
        row->addWidget(m_headerCells.last());
    }
    // As wide as the rows' total cell, so every heading stands over its own figures.
    m_headerCells << TableHeading::cell(L("정리 가능"), font, kTotalWidth, 0.7, Qt::AlignRight);
    row->addWidget(m_headerCells.last());
    return header;
}

void FCPTable::setLibraries(const QList<FCPLibrary>& libraries, const QSet<FCPKind>& enabled)
{
    const bool all = !libraries.isEmpty() &&
                     std::all_of(libraries.begin(), libraries.end(), [](const FCPLibrary& l) { return l.selected; });
    const bool some = std::any_of(libraries.begin(), libraries.end(), [](const FCPLibrary& l) { return l.selected; });
    m_headerBox->setState(all, some);

    QStringList paths;
    for (const FCPLibrary& library : libraries)
        paths << library.url;
    if (paths == m_paths) {
        for (qsizetype i = 0; i < libraries.size(); ++i)
            fill(m_rowWidgets[i], libraries[i], enabled, true);
        return;
    }
    for (Row& row : m_rowWidgets)
        delete row.container;
    m_rowWidgets.clear();
    m_paths = paths;
    for (const FCPLibrary& library : libraries) {
        Row row = makeRow(library);
        fill(row, library, enabled, false);
        // New rows count up from zero, as sizes arriving from a scan do.
        row.total->setValue(0);
        row.total->animateTo(double(library.total(enabled)), Motion::row());
        m_rowWidgets << row;
        m_rows->addWidget(row.container);
    }
}

FCPTable::Row FCPTable::makeRow(const FCPLibrary& library)
{
    Row r{};
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    r.box = new SelectBox(library.selected, false);
    const QString path = library.url;
    connect(r.box, &SelectBox::clicked, this, [this, path] { Q_EMIT toggleRequested(path); });
    line->addWidget(r.box, 0, Qt::AlignVCenter);

    auto* group = new QWidget;
    auto* groupLine = new QHBoxLayout(group);
    groupLine->setContentsMargins(0, 0, 0, 0);
    groupLine->setSpacing(10);
    auto* icon = new QLabel;
    icon->setFixedSize(30, 30);
    icon->setScaledContents(true);
    icon->setPixmap(Icons::of(library.url).pixmap(QSize(60, 60)));
    groupLine->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    r.name = new ElidedLabel(library.name(), Fonts::system(13 * m_scale, QFont::Medium), SystemColors::primary());
    r.name->setElideMode(Qt::ElideRight);
    texts->addWidget(r.name);
    auto* place = new QHBoxLayout;
    place->setContentsMargins(0, 0, 0, 0);
    place->setSpacing(4);
    const QFont small = Fonts::system(12.5 * m_scale);
    r.location = new ElidedLabel(QString(), small, SystemColors::secondary());
    r.offline = new ElidedLabel(QString(), small, Palette::amber());
    r.offline->setElideMode(Qt::ElideRight);
    // Each as wide as its text when there is room, so the note follows right after the location;
    // when there is not, both give way rather than push the size columns out of the card. No stretch
    // of their own: with one, the free width would be split evenly and cut both short.
    for (ElidedLabel* label : {r.location, r.offline}) {
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        place->addWidget(label);
    }
    place->addStretch(1);
    texts->addLayout(place);
    groupLine->addLayout(texts, 1);
    line->addWidget(group, 1, Qt::AlignVCenter);

    const QFont figures = Fonts::system(13.5 * m_scale);
    for (int i = 0; i < int(FCPKinds::allCases.size()); ++i) {
        r.sizes << new FCPSizeCell(figures);
        line->addWidget(trailingCell(r.sizes.last(), kColumnWidth));
    }
    r.total = new CountingSize(0, Fonts::system(13.5 * m_scale, QFont::Bold));
    line->addWidget(trailingCell(r.total, kTotalWidth));

    r.container = new RowContainer(content, library.selected);
    auto* reveal = new QAction(L("Finder에서 보기"), r.container);
    connect(reveal, &QAction::triggered, this, [this, path] { Q_EMIT revealRequested(path); });
    r.container->addAction(reveal);
    r.container->setContextMenuPolicy(Qt::ActionsContextMenu);
    return r;
}

void FCPTable::fill(Row& r, const FCPLibrary& library, const QSet<FCPKind>& enabled, bool animated)
{
    r.box->setOn(library.selected);
    r.container->setSelected(library.selected);
    r.location->setText(library.location);
    // A short location stays whole; the note after it gives way first.
    r.location->setMinimumWidth(std::min(r.location->sizeHint().width(), kLocationKept));
    r.offline->setVisible(library.offlineEvents > 0);
    if (library.offlineEvents > 0)
        r.offline->setText(L("· 원본 없는 이벤트 %1$@개 건너뜀", Count(library.offlineEvents)));
    for (qsizetype i = 0; i < r.sizes.size(); ++i) {
        const FCPKind kind = FCPKinds::allCases[size_t(i)];
        r.sizes[i]->setBytes(library.sizes.value(kind, 0), enabled.contains(kind));
    }
    const double total = double(library.total(enabled));
    // A kind turned on or off counts the totals to their new figures.
    if (animated)
        r.total->animateTo(total, Motion::reveal());
    else
        r.total->setValue(total);
}

SelectBox* FCPTable::selectBox(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].box : nullptr;
}

RowContainer* FCPTable::row(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].container : nullptr;
}

ElidedLabel* FCPTable::nameLabel(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].name : nullptr;
}

ElidedLabel* FCPTable::locationLabel(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].location : nullptr;
}

ElidedLabel* FCPTable::offlineLabel(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].offline : nullptr;
}

FCPSizeCell* FCPTable::sizeCell(int row, FCPKind kind) const
{
    if (row < 0 || row >= m_rowWidgets.size())
        return nullptr;
    return m_rowWidgets[row].sizes.value(
        qsizetype(std::find(FCPKinds::allCases.begin(), FCPKinds::allCases.end(), kind) - FCPKinds::allCases.begin()));
}

CountingSize* FCPTable::totalCell(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets[row].total : nullptr;
}

} // namespace tidora
