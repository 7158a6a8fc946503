// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppDetailCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/apps/AppFacts.h"
#include "features/apps/LeftoverRow.h"
#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/CardContainer.h"
#include "ui/ClampedLabel.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/MetaTile.h"
#include "ui/Pill.h"
#include "ui/Pressable.h"
#include "ui/RollingLabel.h"
#include "ui/RowScroll.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace tidora {

namespace {

/// The borderless chevron that opens and closes the related files; it turns over while open.
class ChevronToggle : public Pressable {
public:
    explicit ChevronToggle(QWidget* parent = nullptr)
        : Pressable(Kind::button, parent), m_turn(new AnimatedValue(0, this))
    {
        setFixedSize(24, 24);
        setExpanded(false);
        setAccessibleName(L("항목 보기"));
        connect(m_turn, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    void setOpen(bool open)
    {
        if (open == m_open)
            return;
        m_open = open;
        setExpanded(open);
        setAccessibleName(open ? L("접기") : L("항목 보기"));
        m_turn->animateTo(open ? 1 : 0, Spring{0.25, 1.0});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180 * m_turn->value());
        const qreal side = Symbols::side(13);
        Symbols::paint(p, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("chevron.down"),
                       SystemColors::secondary(), Symbols::Weight::bold);
    }

private:
    AnimatedValue* m_turn;
    bool m_open = false;
};

QWidget* hbox(int spacing, QHBoxLayout** layout)
{
    auto* w = new QWidget;
    *layout = new QHBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

// Keeps a row of tiles as tall as its wrapped notes need at the width it has: the card above it
// lays out by the tiles' preferred height, which guesses its own width and could cut a third line.
class TileRowHeight final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Also once the tiles have laid out again (a badge moved to its own line, the row went two
        // across): only then do their heights answer for the width they really have.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            auto* row = static_cast<QWidget*>(watched);
            if (row->hasHeightForWidth() && row->width() > 0) {
                const int height = row->heightForWidth(row->width());
                if (height != row->minimumHeight())
                    row->setMinimumHeight(height);
            }
        }
        return false;
    }
};

} // namespace

AppDetailCard::AppDetailCard(const InstalledApp& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_scale(Fonts::textScale())
{
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_card = new CardContainer(22);
    QVBoxLayout* body = m_card->body();
    body->setSpacing(16);
    body->addWidget(header());
    body->addWidget(tiles());
    body->addWidget(filesHeader());

    m_files = RowScroll::make(2, &m_rowsLayout);
    m_files->hide();
    body->addWidget(m_files, 1);
    body->addWidget(footer());

    // Closed, the card is as tall as its content; open, the file list takes the height left.
    m_outer->addWidget(m_card);
    m_outer->addStretch(1);
    setApp(app);
    setLeftovers({}, false, false);
}

namespace {
// The header asks for no more width than it needs with its button showing the symbol alone: in a
// narrower card it is given less, and `fitHeader` drops the button's title, instead of the header
// holding the card at its width.
class HeaderBox final : public QWidget {
public:
    QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint();
        if (button)
            least.rwidth() -= std::max(0, button->sizeHint().width() - compactWidth);
        return least;
    }

    QPointer<QWidget> button;
    int compactWidth = 0;
};
} // namespace

QWidget* AppDetailCard::header()
{
    auto* header = new HeaderBox;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* icon = new QLabel;
    icon->setFixedSize(64, 64);
    icon->setPixmap(Icons::of(m_app.url).pixmap(QSize(64, 64)));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_name = new ElidedLabel(QString(), Fonts::system(22 * m_scale, QFont::Bold), SystemColors::primary());
    m_name->setElideMode(Qt::ElideRight);
    column->addWidget(m_name);
    QHBoxLayout* line = nullptr;
    QWidget* facts = hbox(6, &line);
    m_version = new ElidedLabel(QString(), Fonts::system(13.5 * m_scale), SystemColors::secondary());
    m_version->setElideMode(Qt::ElideRight);
    m_version->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->addWidget(m_version, 0, Qt::AlignVCenter);
    m_store = new Pill(L("App Store"), SystemColors::blue());
    line->addWidget(m_store, 0, Qt::AlignVCenter);
    m_running = new Pill(L("실행 중"), SystemColors::green());
    m_running->hide();
    line->addWidget(m_running, 0, Qt::AlignVCenter);
    line->addStretch(1);
    column->addWidget(facts);
    row->addLayout(column, 1);

    m_reveal = new GlassButton(L("Finder에서 보기"), QStringLiteral("arrow.up.forward.square"));
    m_reveal->setToolTip(L("Finder에서 보기"));
    m_reveal->setAccessibleName(L("Finder에서 보기"));
    connect(m_reveal, &GlassButton::clicked, this, &AppDetailCard::revealRequested);
    row->addWidget(m_reveal, 0, Qt::AlignVCenter);
    header->button = m_reveal;
    header->compactWidth = GlassButton(QString(), QStringLiteral("arrow.up.forward.square")).sizeHint().width();
    m_header = header;
    header->installEventFilter(this);
    return header;
}

namespace {
// The tiles' row asks for no more width than one tile: in a narrower card it is given less than its
// tiles need side by side, and `fitTiles` stacks them, instead of holding the card at its width.
class TilesBox final : public QWidget {
public:
    QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint();
        int widest = 0;
        for (const QWidget* tile : findChildren<MetaTile*>(Qt::FindDirectChildrenOnly))
            widest = std::max(widest, tile->minimumSizeHint().width());
        least.setWidth(widest);
        return least;
    }
};
} // namespace

QWidget* AppDetailCard::tiles()
{
    auto* tiles = new TilesBox;
    m_tilesGrid = new QGridLayout(tiles);
    m_tilesGrid->setContentsMargins(0, 0, 0, 0);
    m_tilesGrid->setSpacing(10);
    m_installedTile = new MetaTile(QStringLiteral("calendar"), L("설치한 날"), QString(), QString());
    m_lastUsedTile = new MetaTile(QStringLiteral("clock"), L("마지막 사용"), QString(), QString());
    m_spaceTile = new MetaTile(QStringLiteral("shippingbox"), L("지울 용량"), QString(), QString());
    for (MetaTile* tile : {m_installedTile, m_lastUsedTile, m_spaceTile}) {
        // As tall as the tallest when a note wraps.
        QSizePolicy policy = tile->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Preferred);
        tile->setSizePolicy(policy);
    }
    arrangeTiles(3);
    m_tiles = tiles;
    // Filters run newest first: the arrangement is chosen before the height is taken.
    tiles->installEventFilter(new TileRowHeight(tiles));
    tiles->installEventFilter(this);
    return tiles;
}

void AppDetailCard::arrangeTiles(int across)
{
    if (m_tilesGrid->count() > 0 && m_across == across)
        return;
    m_across = across;
    for (MetaTile* tile : {m_installedTile, m_lastUsedTile, m_spaceTile})
        m_tilesGrid->removeWidget(tile);
    for (int column = 0; column < 3; ++column)
        m_tilesGrid->setColumnStretch(column, 0);
    // Too narrow for three, the dates keep a row to themselves and the space takes the next; too
    // narrow for two, each tile has a row.
    const QList<MetaTile*> tiles{m_installedTile, m_lastUsedTile, m_spaceTile};
    for (int i = 0; i < 3; ++i) {
        if (across == 2 && i == 2)
            m_tilesGrid->addWidget(tiles[i], 1, 0, 1, 2);
        else
            m_tilesGrid->addWidget(tiles[i], i / across, i % across);
    }
    for (int column = 0; column < across; ++column)
        m_tilesGrid->setColumnStretch(column, 1);
}

void AppDetailCard::fitTiles()
{
    // As many across as leave every tile its caption, figure and badge on their own lines uncut.
    const QFontMetrics caption(Fonts::system(12.5 * m_scale));
    int needed =
        std::max(m_lastUsedTile->valueLabel()->sizeHint().width(), m_installedTile->valueLabel()->sizeHint().width());
    if (m_lastUsedTile->badgePill()->isVisibleTo(m_lastUsedTile))
        needed = std::max(needed, m_lastUsedTile->badgePill()->sizeHint().width());
    // A caption may wrap between words, but a word (or, in Chinese and Japanese, the whole caption)
    // stays whole.
    for (const char* key : {"설치한 날", "마지막 사용", "지울 용량"}) {
        const QString text = L(key);
        const bool spaced = text.contains(QLatin1Char(' '));
        int widest = 0;
        for (const QString& word : spaced ? text.split(QLatin1Char(' ')) : QStringList{text})
            widest = std::max(widest, caption.horizontalAdvance(word));
        needed = std::max(needed, widest + int(12.5 * m_scale) + 5);
    }
    needed += 2 * 14;
    const int spacing = m_tilesGrid->horizontalSpacing();
    const int width = m_tiles->width();
    arrangeTiles((width - 2 * spacing) / 3 >= needed ? 3 : (width - spacing) / 2 >= needed ? 2 : 1);
}

QWidget* AppDetailCard::filesHeader()
{
    QHBoxLayout* row = nullptr;
    QWidget* header = hbox(10, &row);
    // Wraps in a narrow card rather than pushing the count and the toggle out of it.
    row->addWidget(Labels::make(L("함께 지워지는 관련 파일"), Fonts::headline(), SystemColors::primary(), true), 0,
                   Qt::AlignVCenter);
    m_loading = new ActivityIndicator(ActivityIndicator::Size::small);
    row->addWidget(m_loading, 0, Qt::AlignVCenter);
    m_count = Labels::make(QString(), Fonts::system(13 * m_scale), SystemColors::secondary());
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* toggle = new ChevronToggle;
    m_toggle = toggle;
    connect(toggle, &QAbstractButton::clicked, this, &AppDetailCard::showFilesToggled);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    // Keeps its height while the chevron comes and goes.
    header->setMinimumHeight(toggle->height());
    return header;
}

QWidget* AppDetailCard::footer()
{
    QHBoxLayout* row = nullptr;
    QWidget* footer = hbox(10, &row);
    m_footer = footer;
    m_footerRow = row;
    footer->installEventFilter(this);
    auto* note = new QHBoxLayout;
    note->setSpacing(5);
    const bool packaged = m_app.isPackaged();
    // The package manager removes such an application; Tidora moves only its files in the home.
    note->addWidget(new SymbolView(packaged ? QStringLiteral("shippingbox") : QStringLiteral("checkmark.shield"),
                                   12.5 * m_scale, SystemColors::secondary()),
                    0, Qt::AlignVCenter);
    if (packaged) {
        m_packaged = Labels::make(L("패키지 관리자로 지우는 앱이에요"), Fonts::system(12.5 * m_scale),
                                  SystemColors::secondary(), true);
        note->addWidget(m_packaged, 1, Qt::AlignVCenter);
    } else {
        // Wraps rather than cuts: where the undo is found is the point of the line.
        auto* text = new ClampedLabel(L("휴지통으로 옮겨요 · 정리 이력에서 되돌릴 수 있어요"), 2,
                                      Fonts::system(12.5 * m_scale), SystemColors::secondary());
        note->addWidget(text, 1, Qt::AlignVCenter);
    }
    row->addLayout(note, 1);
    if (packaged) {
        m_moveFiles = new CleanButton(QString(), QStringLiteral("trash"), false, true);
        connect(m_moveFiles, &CleanButton::clicked, this, &AppDetailCard::moveFilesRequested);
        row->addWidget(m_moveFiles, 0, Qt::AlignVCenter);
    } else {
        m_delete = new CleanButton(QString(), QStringLiteral("trash"), true, true);
        connect(m_delete, &CleanButton::clicked, this, &AppDetailCard::deleteRequested);
        row->addWidget(m_delete, 0, Qt::AlignVCenter);
    }
    // The button gives way in a narrow card: its title (an application's name may be long) is
    // shortened, whole in its tooltip and its name for a screen reader.
    for (QWidget* button : {static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_moveFiles)})
        if (button)
            button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return footer;
}

bool AppDetailCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_header)
            fitHeader();
        else if (watched == m_tiles)
            fitTiles();
        else if (watched == m_footer)
            fitFooter();
    }
    return QWidget::eventFilter(watched, event);
}

void AppDetailCard::fitHeader()
{
    const QString label = L("Finder에서 보기");
    const int full = GlassButton(label, QStringLiteral("arrow.up.forward.square")).sizeHint().width();
    // Icon, the two gaps and the button's full width beside the name.
    const int room = m_header->width() - 64 - 2 * 16 - full;
    const bool compact = QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()) > room;
    if (compact == m_reveal->text().isEmpty())
        return;
    m_reveal->setTitle(compact ? QString() : label);
}

void AppDetailCard::fitFooter()
{
    QWidget* button = m_delete ? static_cast<QWidget*>(m_delete) : static_cast<QWidget*>(m_moveFiles);
    // Beside the button the note needs room for a few words a line; else it goes above the button.
    const int room = m_footer->width() - button->sizeHint().width() - m_footerRow->spacing();
    const bool stacked = room < int(260 * m_scale);
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_footerRow->direction() == direction)
        return;
    m_footerRow->setDirection(direction);
    m_footerRow->setAlignment(button, stacked ? Qt::AlignRight : Qt::AlignVCenter);
}

void AppDetailCard::setApp(const InstalledApp& app)
{
    m_app = app;
    m_name->setText(app.name);
    m_version->setText(app.version.isEmpty() ? app.bundleID : L("버전 %1$@", app.version));
    m_store->setVisible(app.fromAppStore);
    const AppFacts::LastUse use = AppFacts::lastUse(app.installed, app.lastUsed);
    m_installedTile->setValue(AppFacts::date(app.installed));
    m_installedTile->setSub(Fmt::ago(app.installed));
    m_lastUsedTile->setValue(AppFacts::date(app.lastUsed));
    m_lastUsedTile->setSub(use.sub);
    // Dates stay whole; the badge beside one shrinks first.
    for (MetaTile* tile : {m_installedTile, m_lastUsedTile})
        tile->valueLabel()->setMinimumWidth(tile->valueLabel()->sizeHint().width());
    m_lastUsedTile->setBadge(use.badge);
    if (m_tiles)
        fitTiles();
    refreshTotals();
    if (m_header)
        fitHeader();
}

void AppDetailCard::setRunning(bool running)
{
    m_running->setVisible(running);
}

void AppDetailCard::setLeftovers(const QList<Leftover>& files, bool loading, bool ready)
{
    m_ready = ready;
    m_loadingNow = loading;
    m_loading->setVisible(loading);
    m_count->setVisible(!loading);
    m_count->setText(files.isEmpty() ? L("남아 있는 관련 파일이 없어요") : L("%1$@개", Count(files.size())));
    m_toggle->setVisible(!files.isEmpty());
    setRows(files);
    setShowFiles(m_open);
    refreshTotals();
}

void AppDetailCard::setShowFiles(bool open)
{
    m_open = open;
    static_cast<ChevronToggle*>(m_toggle)->setOpen(open);
    const bool shown = open && !m_leftovers.isEmpty();
    if (shown && !m_files->isVisible() && isVisible())
        LayerEffect::fadeIn(m_files, 200);
    m_files->setVisible(shown);
    m_outer->setStretch(0, shown ? 1 : 0);
    m_outer->setStretch(1, shown ? 0 : 1);
}

void AppDetailCard::setRows(const QList<Leftover>& files)
{
    bool samePaths = files.size() == m_rows.size();
    for (qsizetype i = 0; samePaths && i < files.size(); ++i)
        samePaths = m_rows[i]->file().url == files[i].url;
    m_leftovers = files;
    if (samePaths) {
        for (qsizetype i = 0; i < files.size(); ++i)
            m_rows[i]->update(files[i]);
        return;
    }
    for (LeftoverRow* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    for (const Leftover& file : files) {
        auto* row = new LeftoverRow(file, m_app.isPackaged());
        connect(row, &LeftoverRow::toggled, this, &AppDetailCard::fileToggled);
        m_rowsLayout->addWidget(row);
        m_rows << row;
    }
}

void AppDetailCard::refreshTotals()
{
    qint64 related = 0;
    bool anyChosen = false;
    for (const Leftover& file : std::as_const(m_leftovers))
        if (file.selected) {
            related += file.size;
            anyChosen = true;
        }
    const qint64 own = m_app.size.value_or(0);
    const qint64 total = own + related;
    m_spaceTile->setValue(Fmt::size(total));
    // A size never breaks between its figure and its unit when the note wraps.
    const auto unbroken = [](qint64 bytes) { return Fmt::size(bytes).replace(QLatin1Char(' '), QChar(0x00A0)); };
    m_spaceTile->setSub(L("앱 %1$@ + 관련 파일 %2$@", unbroken(own), unbroken(related)));
    if (m_delete) {
        m_delete->setTitle(L("%1$@ 삭제 · %2$@", m_app.name, Fmt::size(total)));
        m_delete->setToolTip(m_delete->title());
        m_delete->setEnabled(!m_loadingNow && m_ready);
    }
    if (m_moveFiles) {
        m_moveFiles->setTitle(L("선택한 파일 정리 · %1$@", Fmt::size(related)));
        m_moveFiles->setToolTip(m_moveFiles->title());
        m_moveFiles->setEnabled(!m_loadingNow && m_ready && anyChosen);
    }
    if (m_footer)
        fitFooter();
}

} // namespace tidora
