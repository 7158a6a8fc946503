// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileRow.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/PathLabel.h"
#include "ui/RowHoverOpacity.h"
#include "ui/SizeBar.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStackedLayout>
#include <QToolButton>

namespace tidora {

namespace {
// The width a date column needs for `texts` and its `heading`, at least `least`; kept for the
// language and text size, as the rows of a list ask for it one by one.
int widest(const QString& heading, qreal textScale, const QStringList& texts, int least)
{
    static QHash<QString, int> known;
    // Keyed by the font's size, which the desktop's text scaling changes too.
    const QFont font = Fonts::system(12.5 * textScale);
    const QString key = QString::number(font.pointSizeF()) + QLatin1Char('|') + heading + QLatin1Char('|') +
                        texts.join(QLatin1Char('|'));
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const QFontMetrics metrics(font);
    int width = least;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + 2);
    // The heading may shrink to 70 % of its size (see LargeFileList), never further: widen until
    // it is shown whole as the heading cell would show it.
    const QFont headingFont = Fonts::system(12.5 * textScale, QFont::DemiBold);
    while (Fonts::elided(Fonts::fitted(headingFont, heading, width, 0.7), heading, width) != heading)
        width += 2;
    known.insert(key, width);
    return width;
}

QLabel* fixedLabel(int width, const QFont& font, const QColor& color)
{
    QLabel* label = Labels::make(QString(), font, color);
    label->setFixedWidth(width);
    return label;
}
} // namespace

int LargeFileRow::createdWidth(qreal textScale)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList texts;
    // Two-digit days and months, and each month's name where the format spells it.
    for (int month = 1; month <= 12; ++month)
        texts << Fmt::formatters().date(QDateTime(QDate(now.date().year() - 1, month, 28), QTime(12, 0)));
    return widest(L("만든 날"), textScale, texts, kCreated);
}

int LargeFileRow::lastUsedWidth(qreal textScale)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList texts;
    for (int days : {2, 5, 9, 16, 23, 40, 75, 280, 340, 400, 800, 3650})
        texts << Fmt::ago(now.addDays(-days));
    return widest(L("마지막 사용"), textScale, texts, kLastUsed);
}

QToolButton* LargeFileRow::makeRevealButton(int width)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbols::icon(QStringLiteral("magnifyingglass"), SystemColors::secondary()));
    button->setIconSize(QSize(15, 15));
    button->setFixedWidth(width);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(L("Finder에서 보기"));
    button->setAccessibleName(L("Finder에서 보기"));
    return button;
}

LargeFileRow::LargeFileRow(const LargeFile& file, double largest, QWidget* parent)
    : ChoosableRow(file.url, file.selected, false, parent), m_file(file), m_textScale(Fonts::textScale())
{
    auto* content = new QWidget;
    QHBoxLayout* row = lineWithBox(content);

    m_icon = new QLabel;
    m_icon->setFixedSize(32, 32);
    m_icon->setPixmap(Icons::of(file.url).pixmap(QSize(32, 32)));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    // The name over a line that the type and the folder share: the folder shows while hovered.
    auto* names = new QWidget;
    auto* column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_name = new ElidedLabel(QString(), Fonts::system(13 * m_textScale, QFont::Medium), SystemColors::primary());
    column->addWidget(m_name);
    auto* second = new QWidget;
    auto* overlay = new QStackedLayout(second);
    overlay->setStackingMode(QStackedLayout::StackAll);
    // Shortened in a narrow name column rather than cut mid-letter; whole in its tooltip.
    m_kind = new ElidedLabel(QString(), Fonts::system(12.5 * m_textScale), SystemColors::secondary());
    m_kind->setElideMode(Qt::ElideRight);
    RowHoverOpacity::apply(m_kind, false);
    m_path = new PathLabel(QString());
    overlay->addWidget(m_path);
    overlay->addWidget(m_kind);
    column->addWidget(second);
    row->addWidget(names, 1);

    auto* sizeCell = new QWidget;
    sizeCell->setFixedWidth(kSize);
    auto* sizeRow = new QHBoxLayout(sizeCell);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(8);
    m_size = Labels::column(QString(), Fonts::system(13.5 * m_textScale, QFont::DemiBold), SystemColors::primary(), 70);
    sizeRow->addWidget(m_size);
    m_bar = new SizeBar(0, SystemColors::accent());
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sizeRow->addWidget(m_bar, 1, Qt::AlignVCenter);
    row->addWidget(sizeCell);

    m_created = fixedLabel(createdWidth(m_textScale), Fonts::system(12.5 * m_textScale), SystemColors::primary());
    row->addWidget(m_created);
    m_lastUsed = fixedLabel(lastUsedWidth(m_textScale), Fonts::system(12.5 * m_textScale), SystemColors::secondary());
    row->addWidget(m_lastUsed);

    m_reveal = makeRevealButton(kReveal);
    connect(m_reveal, &QToolButton::clicked, this, [this] { Q_EMIT revealRequested(m_file.url); });
    row->addWidget(m_reveal, 0, Qt::AlignVCenter);

    setContent(content);
    update(file, largest);
}

void LargeFileRow::update(const LargeFile& file, double largest)
{
    m_file = file;
    showChoice(file.selected);
    m_name->setText(file.name());
    // Which file it shows: every row has a button like it.
    m_reveal->setAccessibleDescription(file.name());
    m_kind->setText(file.kind);
    m_path->setText(FS::tilde(file.folder()));
    m_size->setText(Fmt::size(file.size));
    m_bar->setFraction(largest > 0 ? double(file.size) / largest : 1.0);
    m_created->setText(file.created ? Fmt::formatters().date(*file.created) : QStringLiteral("—"));
    m_lastUsed->setText(file.lastUsed ? Fmt::ago(file.lastUsed) : QStringLiteral("—"));
    Labels::setColor(m_lastUsed, file.lastUsed ? SystemColors::secondary() : SystemColors::tertiary());
}

} // namespace tidora
