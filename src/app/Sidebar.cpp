// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Sidebar.h"

#include "app/SidebarRow.h"
#include "core/Localization.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "ui/Accessible.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Pressable.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

namespace {
constexpr int kSideMargin = 10;

/// The settings button of the footer: symbol and title, tinted while settings is the current pane.
class SettingsButton : public Pressable {
public:
    SettingsButton(bool largeText, QWidget* parent)
        : Pressable(Kind::button, parent), m_font(Fonts::system(largeText ? 14.95 : 13)),
          m_scale(largeText ? 1.15 : 1.0)
    {
        setText(L("설정"));
        setFocusRadius(9);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setCurrent(bool current)
    {
        if (current == m_current)
            return;
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override
    {
        const qreal line = std::max(QFontMetricsF(m_font).height(), Symbols::side(13 * m_scale));
        return QSize(200, qRound(line + 2 * 7));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (m_current)
            p.fillPath(Shapes::rounded(box, 9), Palette::withOpacity(SystemColors::accent(), 0.16));
        const qreal side = Symbols::side(13 * m_scale);
        const QRectF symbol(10, (box.height() - side) / 2, side, side);
        Symbols::paint(p, symbol, QStringLiteral("slider.horizontal.3"), SystemColors::accent());
        const qreal left = symbol.right() + 7;
        const qreal width = std::max<qreal>(0, box.width() - 10 - left);
        const QFont font = Fonts::fitted(m_font, text(), width, 0.8);
        p.setFont(font);
        p.setPen(SystemColors::primary());
        p.drawText(QRectF(left, 0, width, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   Fonts::elided(font, text(), width));
    }

private:
    QFont m_font;
    qreal m_scale;
    bool m_current = false;
};
} // namespace

Sidebar::Sidebar(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model), m_largeText(TextSize::large())
{
    setFixedWidth(qRound(widthFor(m_largeText)));
    // One stop of the Tab key; the arrows move between its rows and on to the settings button.
    setFocusPolicy(Qt::StrongFocus);
    Accessible::setRole(this, QAccessible::List);
    setAccessibleName(L("사이드바"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0); // the hairline on the right edge stays clear
    column->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Arrow keys move the selection (the sidebar's own keys), never scroll the list.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(kSideMargin, 10, kSideMargin, 10);
    m_listLayout->setSpacing(0);
    scroll->setWidget(m_list);
    // The scroll area fills what it holds; the sidebar paints its own colour behind the rows.
    m_list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(12, 12, 12, 12);
    footerLayout->setSpacing(10);
    m_settings = new SettingsButton(m_largeText, footer);
    footerLayout->addWidget(m_settings);
    column->addWidget(footer);
    connect(m_settings, &QAbstractButton::clicked, this, [this] { m_model.setPane(Pane::settings); });
    // Up from the settings button goes back to the last row.
    m_settings->installEventFilter(this);

    connect(&m_model, &AppModel::paneChanged, this, &Sidebar::refresh);
    connect(&m_model, &AppModel::isSmartScanningChanged, this, &Sidebar::refresh);
    connect(&m_model, &AppModel::discoveredChanged, this, &Sidebar::refresh);
    watchStores();
    refresh();
}

void Sidebar::watchStores()
{
    const auto watch = [this](CategoryStore& store) {
        connect(&store, &CategoryStore::isScanningChanged, this, &Sidebar::refresh);
        connect(&store, &CategoryStore::scannedChanged, this, &Sidebar::refresh);
    };
    watch(m_model.installed());
    connect(&m_model.installed(), &InstalledAppsStore::appsChanged, this, &Sidebar::refresh);
    watch(m_model.caches());
    connect(&m_model.caches(), &CacheStore::itemsChanged, this, &Sidebar::refresh);
    watch(m_model.downloads());
    connect(&m_model.downloads(), &DownloadsStore::itemsChanged, this, &Sidebar::refresh);
    watch(m_model.screenshots());
    connect(&m_model.screenshots(), &ScreenshotsStore::shotsChanged, this, &Sidebar::refresh);
    watch(m_model.largeFiles());
    watch(m_model.fcp());
    connect(&m_model.fcp(), &FCPStore::librariesChanged, this, &Sidebar::refresh);
    connect(&m_model.fcp(), &FCPStore::enabledChanged, this, &Sidebar::refresh);
    watch(m_model.addons());
    connect(&m_model.addons(), &AddonStore::issuesChanged, this, &Sidebar::refresh);
    watch(m_model.backups());
    connect(&m_model.backups(), &BackupStore::itemsChanged, this, &Sidebar::refresh);
    watch(m_model.dev());
    connect(&m_model.dev(), &CatalogStore::itemsChanged, this, &Sidebar::refresh);
    const ReviewStore& review = m_model.review();
    connect(&review, &ReviewStore::phaseChanged, this, &Sidebar::refresh);
    connect(&review, &ReviewStore::stepsChanged, this, &Sidebar::refresh);
    connect(&review, &ReviewStore::totalChanged, this, &Sidebar::refresh);
}

SidebarRow* Sidebar::row(Pane pane) const
{
    for (SidebarRow* r : m_rows)
        if (r->pane() == pane)
            return r;
    return nullptr;
}

QStringList Sidebar::sectionTitles() const
{
    QStringList titles;
    for (const QLabel* header : m_headers)
        titles << header->text();
    return titles;
}

void Sidebar::rebuild()
{
    // Later, not now: the row being clicked may be among them.
    for (QWidget* w : std::as_const(m_rows)) {
        w->hide();
        w->deleteLater();
    }
    for (QWidget* w : std::as_const(m_headers)) {
        w->hide();
        w->deleteLater();
    }
    m_rows.clear();
    m_headers.clear();
    while (QLayoutItem* item = m_listLayout->takeAt(0))
        delete item;

    const QFont headerFont = Fonts::system(Fonts::scaled(11, m_largeText), QFont::DemiBold);
    bool first = true;
    for (const SidebarItems::Section& section : std::as_const(m_sections)) {
        if (!section.title.isEmpty()) {
            m_listLayout->addSpacing(first ? 4 : 14);
            auto* header = Labels::make(L(section.title), headerFont, SystemColors::secondary(), false, m_list);
            header->setContentsMargins(8, 0, 8, 4);
            m_listLayout->addWidget(header);
            m_headers.append(header);
        }
        for (Pane pane : section.panes) {
            auto* r = new SidebarRow(pane, m_largeText, m_list);
            connect(r, &QAbstractButton::clicked, this, [this, pane] { m_model.setPane(pane); });
            m_listLayout->addWidget(r);
            m_rows.append(r);
        }
        first = false;
    }
    m_listLayout->addStretch(1);
}

void Sidebar::refresh()
{
    const QList<SidebarItems::Section> sections = SidebarItems::sections(m_model);
    if (sections != m_sections) {
        m_sections = sections;
        rebuild();
    }
    for (SidebarRow* r : std::as_const(m_rows)) {
        const SidebarItems::Row state = SidebarItems::row(r->pane(), m_model);
        r->setState(state.busy, state.badge);
        r->setSelected(r->pane() == m_model.pane());
        r->setStandsForFocus(r->pane() == m_model.pane());
    }
    static_cast<SettingsButton*>(m_settings)->setCurrent(m_model.pane() == Pane::settings);
    // The ring goes round the current row, and a screen reader hears of it as the focus.
    SidebarRow* current = row(m_model.pane());
    FocusRing::setTarget(this, current);
    if (current && current != m_announced && hasFocus())
        Accessible::focusMoved(current);
    m_announced = current;
}

void Sidebar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (SidebarRow* current = row(m_model.pane()))
        Accessible::focusMoved(current);
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_settings && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier && !m_rows.isEmpty()) {
            m_model.setPane(m_rows.last()->pane());
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Sidebar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_rows.isEmpty() || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Home and End go to the first and the last entry of the list.
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        m_model.setPane((key == Qt::Key_Home ? m_rows.first() : m_rows.last())->pane());
        return;
    }
    const int step = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i)->pane() == m_model.pane())
            at = i;
    // Below the last row lies the settings button: Down goes on to it.
    if (step > 0 && at == m_rows.size() - 1) {
        m_model.setPane(Pane::settings);
        m_settings->setFocus(Qt::TabFocusReason);
        return;
    }
    const qsizetype next =
        at < 0 ? (step > 0 ? 0 : m_rows.size() - 1) : std::clamp<qsizetype>(at + step, 0, m_rows.size() - 1);
    m_model.setPane(m_rows.at(next)->pane());
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The sidebar sits a shade darker than the panes, with a hairline towards them.
    const QColor base = SystemColors::windowBackground();
    p.fillRect(rect(), SystemColors::isDark() ? base.lighter(112) : base.darker(104));
    p.fillRect(QRect(width() - 1, 0, 1, height()), SystemColors::separator());
}

} // namespace tidora
