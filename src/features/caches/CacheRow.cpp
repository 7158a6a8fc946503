// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheRow.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/PathLabel.h"
#include "ui/Pill.h"
#include "ui/RiskBadge.h"
#include "ui/RowTransitions.h"
#include "ui/SelectBox.h"
#include "ui/SizeBar.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

namespace {
constexpr int kNameColumn = 300;

QWidget* framed(QWidget* child, int width, int height, Qt::Alignment align = Qt::AlignCenter)
{
    auto* frame = new QWidget;
    frame->setFixedWidth(width);
    if (height > 0)
        frame->setFixedHeight(height);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, align);
    return frame;
}
} // namespace

CacheRow::CacheRow(const CacheItem& item, double largest, QWidget* parent)
    : ChoosableRow(item.url, item.selected, item.running, parent), m_item(item), m_textScale(Fonts::textScale())
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    // 1. Selection: safe folders, and caches only unsure of their owner, can be chosen; the others
    // show a raised hand.
    auto* selection = new QWidget;
    selection->setFixedWidth(18);
    auto* selectionLayout = new QHBoxLayout(selection);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    m_hand = new SymbolView(QStringLiteral("hand.raised"), 14 * m_textScale, SystemColors::secondary());
    selectionLayout->addWidget(selectBox(), 0, Qt::AlignCenter);
    selectionLayout->addWidget(m_hand, 0, Qt::AlignCenter);
    row->addWidget(selection);

    // 2. Owner icon.
    m_iconFrame = new QWidget;
    m_iconFrame->setFixedSize(28, 28);
    auto* iconLayout = new QHBoxLayout(m_iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    m_appIcon = new QLabel;
    m_appIcon->setFixedSize(28, 28);
    m_folder = new SymbolView(QStringLiteral("folder.fill"), 15 * m_textScale, SystemColors::secondary());
    iconLayout->addWidget(m_appIcon, 0, Qt::AlignCenter);
    iconLayout->addWidget(m_folder, 0, Qt::AlignCenter);
    row->addWidget(m_iconFrame);

    // 3. Name over path.
    auto* names = new QWidget;
    names->setFixedWidth(kNameColumn);
    auto* column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    m_name = Labels::make(item.appName, Fonts::system(13 * m_textScale, QFont::Medium), SystemColors::primary());
    m_unknown = new SymbolView(QStringLiteral("questionmark.circle"), 13 * m_textScale, SystemColors::secondary());
    m_unknown->setToolTip(L("어느 앱 것인지 확실하지 않아요"));
    nameLine->addWidget(m_name);
    nameLine->addWidget(m_unknown);
    nameLine->addStretch(1);
    column->addLayout(nameLine);
    m_path = new PathLabel(FS::tilde(item.url));
    column->addWidget(m_path);
    row->addWidget(names);

    // 4. Size bar, 5. running mark, 6. size.
    m_bar = new SizeBar(0, SystemColors::accent());
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_bar, 1, Qt::AlignVCenter);
    m_running = new Pill(L("실행 중"), Palette::amber());
    row->addWidget(framed(m_running, 90, 0, Qt::AlignLeft | Qt::AlignVCenter));
    m_size = Labels::make(QString(), Fonts::system(13.5 * m_textScale, QFont::DemiBold), SystemColors::primary());
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_size->setFixedWidth(96);
    row->addWidget(m_size);

    setContent(content);
    update(item, largest);
}

void CacheRow::update(const CacheItem& item, double largest)
{
    m_item = item;
    showChoice(item.selected);
    const bool choosable = item.isChoosable();
    // The raised hand says it to the eye; its grade and what that means say it to a screen reader.
    setChoosable(choosable, RiskBadge::accessibleLabel(item.risk, std::nullopt));
    selectBox()->setEnabled(!item.running);
    m_hand->setVisible(!choosable);
    showOwner();

    // The name shrinks to 85 % before it is cut; the mark of an unsure owner keeps its place.
    const int room = kNameColumn - (item.isKnownApp() ? 0 : m_unknown->sizeHint().width() + 6);
    const QFont base = Fonts::system(13 * m_textScale, QFont::Medium);
    // One application keeps several caches inside its folder ("Code" has Cache, GPUCache, CachedData…):
    // each row says which one it is without a hover.
    const QString shown =
        item.kind == CacheKind::internalCache
            ? item.appName + QStringLiteral(" · ") + item.url.mid(item.url.lastIndexOf(QLatin1Char('/')) + 1)
            : item.appName;
    const QFont fitted = Fonts::fitted(base, shown, room, 0.85);
    m_name->setFont(fitted);
    m_name->setText(Fonts::elided(fitted, shown, room));
    m_name->setToolTip(shown);
    m_unknown->setVisible(!item.isKnownApp());
    m_path->setText(FS::tilde(item.url));
    // One application keeps caches in several places: where this one lies tells the rows apart.
    setAccessibleDescription(FS::tilde(item.url));

    m_bar->setFraction(largest > 0 ? double(item.size) / largest : 1.0);
    m_running->setVisible(item.running);
    m_running->setToolTip(L("실행 중 · 종료 후 정리"));
    m_size->setText(Fmt::size(item.size));
}

void CacheRow::showOwner()
{
    const bool hasApp = m_item.appURL.has_value();
    m_folder->setVisible(!hasApp);
    m_appIcon->setVisible(hasApp);
    if (hasApp)
        m_appIcon->setPixmap(Icons::of(*m_item.appURL).pixmap(QSize(28, 28)));
}

void CacheRow::playEntrance()
{
    RowTransitions::enter(this);
}

void CacheRow::leave()
{
    RowTransitions::leave(this);
}

} // namespace tidora
