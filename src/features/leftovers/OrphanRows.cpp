// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OrphanRows.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/RowTransitions.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

namespace {
// Builds the rows that show an orphan's files or its kept data, and refreshes them in place. Each
// constructor lays out its widgets and ends in the row's own update(), so the first display and
// later refreshes fill in names, sizes and selection along one path. Clicks leave the orphan
// alone: the row emits its bundle identifier, and the new choice shows when update() brings an
// orphan that carries it. Each row holds its own copy of the orphan, replaced by update(), from
// which the signals and the list of files are made.
constexpr int kOrphanSizeColumn = 76;
constexpr int kLabelColumn = 110;
constexpr int kLabelColumnMost = 190;

// The box stays 30 by 30 at every text scale, so symbols of different sizes (18 and 17 points at
// scale 1) take up the same room and the texts beside them start at the same place.
QWidget* symbolBox(const QString& symbol, qreal points, const QColor& color)
{
    auto* box = new QWidget;
    box->setFixedSize(30, 30);
    auto* centre = new QHBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView(symbol, points, color), 0, Qt::AlignCenter);
    return box;
}

// The text starts empty and is set by update(). The fixed width keeps the sizes of different rows
// in one column, aligned on their right edge however long the text is.
QLabel* makeSizeLabel(qreal scale)
{
    QLabel* size = Labels::make(QString(), Fonts::system(13.5 * scale, QFont::DemiBold), SystemColors::primary());
    size->setFixedWidth(kOrphanSizeColumn);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return size;
}

// Name over a second line, 2 points apart.
QWidget* twoLines(QWidget* first, QWidget* second)
{
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(first);
    column->addWidget(second);
    return texts;
}

// Installs the layout on `content`, which must not have one yet, since a widget holds a single
// layout.
QHBoxLayout* rowLine(QWidget* content)
{
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    return line;
}
} // namespace

// m_orphan is set before update() runs, so update() sees unchanged files here and a row built
// already expanded goes through RowTransitions::enter like one opened later.
OrphanFilesItem::OrphanFilesItem(const Orphan& orphan, bool expanded, QWidget* parent)
    : QWidget(parent), m_orphan(orphan)
{
    const qreal scale = Fonts::textScale();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto* content = new QWidget;
    QHBoxLayout* line = rowLine(content);
    m_box = new SelectBox(orphan.selected, false);
    // The identifier is read from m_orphan at the click, not captured now, so it is the one from
    // the latest update().
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggled(m_orphan.bundleID); });
    line->addWidget(m_box, 0, Qt::AlignVCenter);
    line->addWidget(symbolBox(QStringLiteral("app.dashed"), 18 * scale, SystemColors::secondary()), 0,
                    Qt::AlignVCenter);
    m_name = new ElidedLabel(QString(), Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    m_name->setElideMode(Qt::ElideRight);
    m_details = new ElidedLabel(QString(), Fonts::system(12.5 * scale), SystemColors::secondary());
    line->addWidget(twoLines(m_name, m_details), 1);
    m_expand = new LinkButton(QString(), 12.5 * scale);
    connect(m_expand, &LinkButton::clicked, this, [this] { Q_EMIT expandToggled(m_orphan.bundleID); });
    line->addWidget(m_expand, 0, Qt::AlignVCenter);
    m_size = makeSizeLabel(scale);
    line->addWidget(m_size);
    m_row = new RowContainer(content, orphan.selected);
    m_column->addWidget(m_row);
    // Has to come last: update() uses the row, the box, the labels and the link created above.
    update(orphan, expanded);
}

// Handles opening, closing and changed files in one pass, by comparing the new orphan with the
// stored one and the wanted state with whether m_fileLines exists.
void OrphanFilesItem::update(const Orphan& orphan, bool expanded)
{
    // Compared before the assignment below; after it the two lists would be equal and an open row
    // would keep showing its old files.
    const bool filesChanged = orphan.files != m_orphan.files;
    m_orphan = orphan;
    m_row->setSelected(orphan.selected);
    m_box->setState(orphan.selected, false);
    m_name->setText(orphan.name);
    m_details->setText(orphan.bundleID + QStringLiteral(" · ") + orphan.kinds());
    m_expand->setTitle(expanded ? L("접기") : L("파일 %1$@개 보기", Count(orphan.files.size())));
    // Whose files: every row has a link like it.
    m_expand->setAccessibleDescription(orphan.name);
    m_size->setText(Fmt::size(orphan.filesSize()));

    // An open list goes when the row closes or its files differ. Deleting the widget also takes it
    // out of the column, and the null pointer is what isExpanded() and the next test read as
    // closed.
    if (m_fileLines && (!expanded || filesChanged)) {
        delete m_fileLines;
        m_fileLines = nullptr;
    }
    if (expanded && !m_fileLines) {
        // Reads m_orphan, so it relies on the assignment above. The new widget has no parent until
        // the column takes it over.
        m_fileLines = makeFileLines();
        m_column->addWidget(m_fileLines);
        // Only a list opened for the same files enters with a transition. If an open row goes from
        // three files to two, its list is rebuilt and simply replaced, so a clean-up does not look
        // like the row opening again.
        if (!filesChanged)
            RowTransitions::enter(m_fileLines);
    }
}

QWidget* OrphanFilesItem::makeFileLines() const
{
    const qreal scale = Fonts::textScale();
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(54, 0, 14, 8);
    column->setSpacing(3);
    // The kind column is as wide as its longest label, within bounds, so translations are not cut.
    const QFont labelFont = Fonts::system(12.5 * scale, QFont::Medium);
    const QFontMetrics fm(labelFont);
    int labelWidth = kLabelColumn;
    for (const CleanTarget& file : m_orphan.files)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(Orphan::label(file.url)) + 2);
    // With the 2 spare points, a widest label of 80 gives the minimum of 110, one of 140 gives
    // 142, and one of 250 is held to 190 and has to fit or elide there.
    labelWidth = std::min(labelWidth, kLabelColumnMost);
    for (const CleanTarget& file : m_orphan.files) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* label = new ElidedLabel(Orphan::label(file.url), labelFont, SystemColors::primary());
        label->setElideMode(Qt::ElideRight);
        label->setMinimumScale(0.7);
        // Every line is a layout of its own, so the paths start at the same place only because all
        // labels get this same width.
        label->setFixedWidth(labelWidth);
        line->addWidget(label);
        auto* path = new ElidedLabel(FS::tilde(file.url), Fonts::monospaced(12.5 * scale), SystemColors::secondary());
        // No member keeps the path labels; this name is how to find them among the children.
        path->setObjectName(QStringLiteral("filePath"));
        line->addWidget(path, 1);
        line->addWidget(Labels::make(Fmt::size(file.size), Fonts::system(12.5 * scale), SystemColors::secondary()));
        column->addLayout(line);
    }
    return lines;
}

// The base starts without content because the widgets are only built in the body; setContent()
// hands them over before update() fills them in. The warning is the same for every orphan, so it
// is set here once and update() leaves it alone.
OrphanDataRow::OrphanDataRow(const Orphan& orphan, QWidget* parent)
    : RowContainer(nullptr, orphan.dataSelected, parent), m_orphan(orphan)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    QHBoxLayout* line = rowLine(content);
    m_box = new SelectBox(orphan.dataSelected, false);
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggled(m_orphan.bundleID); });
    line->addWidget(m_box, 0, Qt::AlignVCenter);
    line->addWidget(symbolBox(QStringLiteral("externaldrive"), 17 * scale, Palette::amber()), 0, Qt::AlignVCenter);
    m_title = new ElidedLabel(QString(), Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    m_title->setElideMode(Qt::ElideRight);
    // The advice wraps rather than losing its end ("keep it if you reinstall").
    m_warning = Labels::make(L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요."),
                             Fonts::system(12.5 * scale), SystemColors::secondary(), true);
    line->addWidget(twoLines(m_title, m_warning), 1);
    m_size = makeSizeLabel(scale);
    line->addWidget(m_size);
    setContent(content);
    update(orphan);
}

// Uses dataSelected and keptSize(), where OrphanFilesItem uses selected and filesSize(): the data
// of an orphan is chosen and measured apart from its files.
void OrphanDataRow::update(const Orphan& orphan)
{
    m_orphan = orphan;
    setSelected(orphan.dataSelected);
    m_box->setState(orphan.dataSelected, false);
    m_title->setText(L("%1$@ — 데이터 보관함", orphan.name));
    m_size->setText(Fmt::size(orphan.keptSize()));
}

} // namespace tidora
