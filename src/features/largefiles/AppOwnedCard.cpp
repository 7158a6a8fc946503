// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/AppOwnedCard.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/largefiles/LargeFileOwner.h"
#include "features/largefiles/LargeFileRow.h"
#include "ui/AnimatedValue.h"
#include "ui/Divider.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Pressable.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace tidora {

namespace {

// The header: the whole rectangle clicks; what it shows lies on it and lets clicks through.
class HeaderButton : public Pressable {
public:
    explicit HeaderButton(QWidget* parent = nullptr) : Pressable(Kind::button, parent)
    {
        setFocusRadius(12);
        // Starts collapsed to match the card, whose m_open is false until setOpen is first called.
        setExpanded(false);
        // Gives way to a narrow pane like a row, its text wrapping, rather than holding out at the
        // width of its text on one line as a button does.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    // The size comes from the layout placed on the button, not from button text, of which it has
    // none. Without a layout these overrides give Qt's "no preference" answers: an invalid QSize,
    // false and -1.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // Lets the header grow taller when a narrow pane wraps the explanation onto more lines.
    int heightForWidth(int w) const override { return layout() ? layout()->totalHeightForWidth(w) : -1; }

protected:
    // Draws nothing of its own, since the child labels, tile and chevron make up the whole look.
    void paintEvent(QPaintEvent*) override {}
};

// The tinted square behind the card's symbol.
class OwnerSymbolTile : public QWidget {
public:
    OwnerSymbolTile(const QString& symbol, qreal points, const QColor& tint, qreal side, QWidget* parent = nullptr)
        : QWidget(parent), m_symbol(symbol), m_points(points), m_tint(tint)
    {
        setFixedSize(int(side), int(side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Shapes::rounded(QRectF(rect()), 12), Palette::withOpacity(m_tint, 0.14));
        const qreal side = Symbols::side(m_points);
        Symbols::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_symbol, m_tint);
    }

private:
    QString m_symbol;
    qreal m_points;
    QColor m_tint;
};

// The chevron at the header's end, turned by the card's angle.
class Chevron : public QWidget {
public:
    Chevron(qreal points, const AnimatedValue* angle, QWidget* parent = nullptr)
        : QWidget(parent), m_points(points), m_angle(angle)
    {
        // Rounded up so that a fractional symbol side still fits inside the whole-pixel widget.
        const int side = int(std::ceil(Symbols::side(points)));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the middle first, so the rotation turns the chevron about its own
        // centre. At 0 degrees it points right; at 90 it points down, because Qt's y axis runs
        // downwards and positive angles turn clockwise.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle->value());
        const qreal side = Symbols::side(m_points);
        Symbols::paint(p, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("chevron.right"),
                       SystemColors::tertiary(), Symbols::Weight::bold);
    }

private:
    qreal m_points;
    // Borrowed from the card, which owns it as a child object; it is read afresh on each paint, so
    // a repaint is enough to show a new angle.
    const AnimatedValue* m_angle;
};

} // namespace

// The text scale is read once here and reused by every row built later, so header and groups keep
// the same scale for the card's lifetime.
AppOwnedCard::AppOwnedCard(QWidget* parent)
    : CardContainer(0, nullptr, parent), m_textScale(Fonts::textScale()), m_angle(new AnimatedValue(0, this))
{
    QVBoxLayout* column = body();
    column->setSpacing(0);

    m_header = new HeaderButton;
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(14);
    row->addWidget(new OwnerSymbolTile(QStringLiteral("app.badge.checkmark"), 19 * m_textScale, Palette::tint(), 38), 0,
                   Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = Labels::make(QString(), Fonts::system(15 * m_textScale, QFont::DemiBold), SystemColors::primary());
    texts->addWidget(m_title);
    texts->addWidget(Labels::make(L("앱이 스스로 관리하는 파일이라 여기서는 건드리지 않아요. 앱을 지우면 함께 "
                                    "사라지고, 앱 설정에서 지울 수 있는 것도 있어요."),
                                  Fonts::system(12.5 * m_textScale), SystemColors::secondary(), true));
    row->addLayout(texts, 1);
    m_total = Labels::make(QString(), Fonts::system(19 * m_textScale, QFont::Bold), SystemColors::primary());
    row->addWidget(m_total, 0, Qt::AlignVCenter);
    m_chevron = new Chevron(12 * m_textScale, m_angle);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // Has to come after everything is in the header: the labels in `texts` get their parent only
    // when addLayout joins that layout to the row. A child added later would swallow clicks meant
    // for the button.
    for (QWidget* child : m_header->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The click is only passed on. The card opens or closes solely through setOpen, so the state
    // stays with whoever listens.
    connect(m_header, &QAbstractButton::clicked, this, &AppOwnedCard::headerClicked);
    // Each step of the animation repaints the chevron; qOverload<> picks the update() that takes
    // no arguments.
    connect(m_angle, &AnimatedValue::changed, m_chevron, qOverload<>(&QWidget::update));
    column->addWidget(m_header);

    m_groups = new QWidget;
    m_groupsLayout = new QVBoxLayout(m_groups);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(0);
    m_groups->hide();
    column->addWidget(m_groups);
}

void AppOwnedCard::setFiles(const QList<LargeFile>& owned, qint64 total, const QList<InstalledApp>& apps)
{
    // The header texts are set before the early return below, so they are current even when the
    // groups are left as they are.
    m_title->setText(L("앱이 쓰는 파일 %1$@개", Count(owned.size())));
    m_total->setText(Fmt::size(total));
    m_header->setAccessibleName(m_title->text());
    m_header->setAccessibleDescription(m_total->text());
    // A choice among the own files changes the store too; the groups need not be built again then.
    const auto sameApps = [&] {
        // Only url and name count, as the groups use nothing else of an application: the name
        // finds it, the url gives its icon and link. Lists of different length compare unequal,
        // and so does a changed order, which matters because appFor returns the first match.
        return std::equal(
            apps.begin(), apps.end(), m_apps.begin(), m_apps.end(),
            [](const InstalledApp& a, const InstalledApp& b) { return a.url == b.url && a.name == b.name; });
    };
    if (owned == m_owned && sameApps())
        return;
    // Stored even while the card is closed, so that a later setOpen(true) builds its groups from
    // the latest files.
    m_owned = owned;
    m_apps = apps;
    rebuild();
}

void AppOwnedCard::setOpen(bool open)
{
    if (m_open == open)
        return;
    // Set before rebuild(), which reads m_open to decide whether to build any rows. The equality
    // check above keeps a repeated call from restarting the animation or rebuilding.
    m_open = open;
    m_angle->animateTo(open ? 90 : 0, Motion::reveal());
    m_header->setExpanded(open);
    rebuild();
}

qreal AppOwnedCard::chevronAngle() const
{
    // Lies between 0 and 90 while the animation runs, so it can lag behind isOpen().
    return m_angle->value();
}

QStringList AppOwnedCard::groupOwners() const
{
    return m_open ? m_owners : QStringList();
}

Pressable* AppOwnedCard::openAppLink(const QString& owner) const
{
    // QHash::value gives a null pointer for an owner without an entry, which is the case for
    // groups that matched no application.
    return m_open ? m_links.value(owner) : nullptr;
}

void AppOwnedCard::rebuild()
{
    // takeAt hands over the layout item but deleting it leaves its widget alive, so both are
    // disposed of. Spacing items have no widget. deleteLater keeps a button alive until control
    // returns to the event loop, in case its own click led here.
    while (QLayoutItem* item = m_groupsLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // These pointers refer to the buttons just scheduled for deletion, so they must be dropped
    // before anyone can ask for them.
    m_links.clear();
    m_owners.clear();
    m_groups->setVisible(m_open);
    // A closed card holds no group widgets at all; opening it builds them anew.
    if (!m_open)
        return;
    for (const OwnerGroup& group : LargeSorts::ownerGroups(m_owned)) {
        m_groupsLayout->addWidget(new Divider);
        m_groupsLayout->addWidget(groupRow(group));
        for (const LargeFile& file : group.files)
            m_groupsLayout->addWidget(fileRow(file));
        m_groupsLayout->addSpacing(6);
    }
}

// Besides building the row, this records the owner in m_owners and any link in m_links, so it
// relies on rebuild() having cleared both.
QWidget* AppOwnedCard::groupRow(const OwnerGroup& group)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(20, 12, 20, 6);
    row->setSpacing(12);
    m_owners << group.owner;
    // Points into m_apps, which setFiles replaces, so the pointer is used only within this call.
    const InstalledApp* app = LargeFileOwner::appFor(group.owner, m_apps);
    if (app) {
        auto* icon = new QLabel;
        icon->setFixedSize(28, 28);
        icon->setPixmap(Icons::of(app->url).pixmap(QSize(28, 28)));
        row->addWidget(icon);
    } else {
        // The placeholder box is 28 by 28 like an application icon, keeping owner names aligned
        // whether or not an application was found.
        auto* box = new QWidget;
        box->setFixedSize(28, 28);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(new SymbolView(QStringLiteral("shippingbox"), 16 * m_textScale, SystemColors::secondary()),
                             0, Qt::AlignCenter);
        row->addWidget(box);
    }
    // The owner is shown as the scan wrote it: an application's or a folder's own name.
    auto* owner =
        new ElidedLabel(group.owner, Fonts::system(14 * m_textScale, QFont::DemiBold), SystemColors::primary());
    owner->setElideMode(Qt::ElideRight);
    row->addWidget(owner, 1);
    if (app) {
        auto* link = new LinkButton(L("앱에서 보기"), 12.5 * m_textScale);
        link->setTrailingSymbol(QStringLiteral("chevron.right"), 10 * m_textScale);
        // Copied into the lambda, because a click may come after `app` has stopped being valid.
        const QString bundle = app->url;
        connect(link, &QAbstractButton::clicked, this, [this, bundle] { Q_EMIT openAppRequested(bundle); });
        row->addWidget(link, 0, Qt::AlignVCenter);
        m_links.insert(group.owner, link);
    }
    QLabel* size =
        Labels::make(Fmt::size(group.total), Fonts::system(14 * m_textScale, QFont::DemiBold), SystemColors::primary());
    size->setFixedWidth(84);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size);
    return holder;
}

QWidget* AppOwnedCard::fileRow(const LargeFile& file)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // The left margin of 60 puts file names under the owner's name: the group row's margin 20,
    // icon 28 and spacing 12 add up to it.
    row->setContentsMargins(60, 5, 20, 5);
    row->setSpacing(10);
    auto* name = new ElidedLabel(file.name(), Fonts::system(13 * m_textScale), SystemColors::primary());
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(name);
    auto* folder =
        new ElidedLabel(FS::tilde(file.folder()), Fonts::monospaced(12 * m_textScale), SystemColors::tertiary());
    folder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(folder);
    // Takes up the spare width, so the folder stays right beside the name while size and button
    // keep to the right edge.
    row->addStretch(1);
    QLabel* size = Labels::make(Fmt::size(file.size), Fonts::system(13 * m_textScale), SystemColors::secondary());
    // One fixed width with right alignment lines the sizes up in a column from file to file.
    size->setFixedWidth(84);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size);
    QToolButton* reveal = LargeFileRow::makeRevealButton(24);
    // Which file it shows: the card has a button like it on every line.
    reveal->setAccessibleDescription(file.name());
    // A copy of the path, since `file` refers to an element of the groups that rebuild() is
    // looping over and the click comes later.
    const QString path = file.url;
    connect(reveal, &QToolButton::clicked, this, [this, path] { Q_EMIT revealRequested(path); });
    row->addWidget(reveal);
    return holder;
}

} // namespace tidora
