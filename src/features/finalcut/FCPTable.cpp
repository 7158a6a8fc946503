// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPTable.h"

#include "core/Localization.h"
#include "core/Pane.h"
#include "features/finalcut/FCPSizeCell.h"
#include "ui/CountingSize.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/ListKeys.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"
#include "ui/TableHeading.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tidora {

namespace {

constexpr int kLocationKept = 80;
// The least of a library's name and place the column keeps before the table scrolls sideways.
constexpr int kLibraryTextLeast = 80;

/// A column of the table: `width` wide while the table has room, narrower (down to `least`) before
/// the library column gives way. Its wish is the same in every row and in the heading, so the
/// columns line up whatever the content of a row.
class Column : public QWidget {
public:
    Column(int width, int least) : m_width(width)
    {
        setMinimumWidth(least);
        setMaximumWidth(width);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }

private:
    int m_width;
};

/// The library column: it wishes for the width of its widest name (`setWish`), takes what room the
/// size columns leave, and gives way down to `least` (names and places shortened, whole in their
/// tooltips) rather than push the last columns out of sight. The same wish in every row and in the
/// heading, so the columns line up whatever a row holds.
class LibraryColumn : public QWidget {
public:
    // Laid out without a stretch factor: a box layout shrinks a stretched item to its least first.
    LibraryColumn() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }
    void setWish(int wish, int least)
    {
        m_wish = wish;
        setMinimumWidth(std::min(wish, least));
        updateGeometry();
    }
    QSize sizeHint() const override { return {m_wish, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {minimumWidth(), QWidget::minimumSizeHint().height()}; }

private:
    int m_wish = 0;
};

/// `view` in a column of `width` (at least `least`), held at its trailing edge.
QWidget* trailingCell(QWidget* view, int width, int least)
{
    auto* box = new Column(width, least);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(view, 0, Qt::AlignVCenter);
    return box;
}

/// `heading` filling a column of `width` (at least `least`); it aligns its own text.
QWidget* headingCell(QLabel* heading, int width, int least)
{
    auto* box = new Column(width, least);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading, 1);
    return box;
}

/// A heading over a column: its one line shrinks to `minScale` of its size, then is cut, at
/// whatever width the column has.
class Heading : public QLabel {
public:
    Heading(const QString& text, const QFont& font, qreal minScale) : m_text(text), m_font(font), m_minScale(minScale)
    {
        setToolTip(text);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, SystemColors::secondary());
        setPalette(pal);
        setTextFormat(Qt::PlainText);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        const int w = std::max(1, width());
        const QFont fitted = Fonts::fitted(m_font, m_text, w, m_minScale);
        setFont(fitted);
        setText(Fonts::elided(fitted, m_text, w));
    }

    QString m_text;
    QFont m_font;
    qreal m_minScale;
};

} // namespace

FCPTable::FCPTable(QWidget* parent) : QWidget(parent), m_scale(Fonts::textScale())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = TableHeading::stack(column, headerRow());
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(this, Panes::title(Pane::finalCut));
}

QWidget* FCPTable::headerRow()
{
    const QFont font = Fonts::system(12.5 * m_scale, QFont::DemiBold);
    auto* header = new QWidget;
    QHBoxLayout* row = TableHeading::row(header);
    m_headerBox = new SelectBox(false, false);
    // It chooses every library, and says so: the heading it stands in names one.
    m_headerBox->setSubject(L("라이브러리 모두 선택"));
    connect(m_headerBox, &SelectBox::clicked, this, [this] { Q_EMIT toggleAllRequested(); });
    row->addWidget(m_headerBox, 0, Qt::AlignVCenter);
    // Shortened in a column that gave way, as the other headings are.
    m_headerName = new Heading(L("라이브러리"), font, 0.85);
    m_headerName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* name = new LibraryColumn;
    auto* nameLine = new QHBoxLayout(name);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->addWidget(m_headerName);
    row->addWidget(name);
    const int least = leastColumnWidth();
    for (FCPKind kind : FCPKinds::allCases) {
        m_headerCells << new Heading(FCPKinds::label(kind), font, 0.65);
        row->addWidget(headingCell(m_headerCells.last(), kColumnWidth, least));
    }
    // As wide as the rows' total cell, so every heading stands over its own figures.
    m_headerCells << new Heading(L("정리 가능"), font, 0.7);
    row->addWidget(headingCell(m_headerCells.last(), kTotalWidth, least));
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
        keepLibraryWidth();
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
    keepLibraryWidth();
}

int FCPTable::leastColumnWidth() const
{
    // Room for a large figure in bold; never below what the heading may shrink to.
    const QFontMetrics bold(Fonts::system(13.5 * m_scale, QFont::Bold));
    return std::max(int(std::ceil(kColumnWidth * 0.65)), bold.horizontalAdvance(QStringLiteral("888.8 MB")) + 8);
}

void FCPTable::keepLibraryWidth()
{
    // The widest library's name, or location with its note, whole, up to a cap, while there is room;
    // in a narrow window it gives way with the size columns, so the last of them stays in view.
    int wanted = 0;
    for (const Row& r : std::as_const(m_rowWidgets)) {
        const int note = r.offline->isVisibleTo(r.container) ? 4 + r.offline->sizeHint().width() : 0;
        const int place = r.location->sizeHint().width() + note;
        wanted = std::max({wanted, r.name->sizeHint().width(), place});
    }
    const int width = std::min(kLibraryWidthCap, 30 + 10 + wanted);
    const int least = 30 + 10 + int(kLibraryTextLeast * m_scale);
    for (const Row& r : std::as_const(m_rowWidgets))
        static_cast<LibraryColumn*>(r.group)->setWish(width, least);
    static_cast<LibraryColumn*>(m_headerName->parentWidget())->setWish(width, least);
}

FCPTable::Row FCPTable::makeRow(const FCPLibrary& library)
{
    Row r{};
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    r.box = new SelectBox(library.selected, false);
    // Space ticks the row from its list; the box is no stop of its own for the Tab key.
    r.box->setFocusPolicy(Qt::NoFocus);
    const QString path = library.url;
    connect(r.box, &SelectBox::clicked, this, [this, path] { Q_EMIT toggleRequested(path); });
    line->addWidget(r.box, 0, Qt::AlignVCenter);

    auto* group = new LibraryColumn;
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
    r.group = group;
    line->addWidget(group, 0, Qt::AlignVCenter);

    const QFont figures = Fonts::system(13.5 * m_scale);
    const int least = leastColumnWidth();
    for (int i = 0; i < int(FCPKinds::allCases.size()); ++i) {
        r.sizes << new FCPSizeCell(figures);
        line->addWidget(trailingCell(r.sizes.last(), kColumnWidth, least));
    }
    r.total = new CountingSize(0, Fonts::system(13.5 * m_scale, QFont::Bold));
    line->addWidget(trailingCell(r.total, kTotalWidth, least));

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
