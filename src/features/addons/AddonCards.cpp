// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonCards.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/CardContainer.h"
#include "ui/ClampedLabel.h"
#include "ui/Divider.h"
#include "ui/ElidedLabel.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/Pressable.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/TintedButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora::AddonCards {

namespace {

// Builds the media add-on cards as widget trees: a maker with its items, the files left from a
// missing manager, and a template issue. A builder fills a content widget from the value it is
// given and returns it inside a new CardContainer. Nothing is kept between calls or updated later,
// so the open and ticked states are those at the time of building. Clicks leave through the
// callbacks in AddonCardActions; the lambdas copy the callback and the ids or items they need,
// because the arguments are references that may be gone by then. Text and symbol sizes follow
// scale, margins and spacings do not.
QFont font(qreal points, qreal scale, QFont::Weight weight = QFont::Normal)
{
    return Fonts::system(points * scale, weight);
}

/// A maker's header: the whole row opens and closes its items. A row of the pane's list, which is
/// the stop of the Tab key.
class VendorHeader : public Pressable {
public:
    // The expanded state is set once, from the same flag that decides whether vendorCard adds the
    // item rows; the two must agree.
    explicit VendorHeader(bool open) : Pressable(Kind::listItem) { setExpanded(open); }

protected:
    // Draws nothing, so the card shows through; what is seen of the header comes from the child
    // widgets in its layout.
    void paintEvent(QPaintEvent*) override {}
};

/// The maker's tile: a symbol on a purple-to-indigo square.
class Tile : public QWidget {
public:
    Tile(const QString& symbol, qreal scale, QWidget* parent = nullptr) : QWidget(parent)
    {
        // The square stays 36 pixels at any scale while the symbol grows: at scale 1.5 it is 24,
        // still inside.
        setFixedSize(36, 36);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new SymbolView(symbol, 16 * scale, Qt::white);
        icon->setBold(true);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, SystemColors::purple());
        g.setColorAt(1, SystemColors::indigo());
        // Without this the painter's default pen would draw a thin dark outline around the square.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet.
QHBoxLayout* row(QWidget* owner, int spacing, QMargins margins)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// Takes points before scaling, since font() multiplies them; a caller that scales first would
// apply the scale twice.
QLabel* sizeLabel(qint64 bytes, qreal points, qreal scale, QFont::Weight weight)
{
    QFont f = font(points, scale, weight);
    return Labels::make(Fmt::size(bytes), f, SystemColors::primary());
}

LinkButton* finderButton(const QString& path, const AddonCardActions& actions)
{
    auto* button = new LinkButton(QString(), 13, QStringLiteral("folder"));
    button->setToolTip(L("Finder에서 보기"));
    // The button is also the context object, so the connection and the copied path go away with
    // it.
    QObject::connect(button, &LinkButton::clicked, button, [reveal = actions.reveal, path] { reveal(path); });
    return button;
}

QWidget* itemRow(const MediaAddon& item, qreal scale, const AddonCardActions& actions)
{
    auto* w = new QWidget;
    auto* layout = row(w, 12, {14, 9, 14, 9});
    auto* symbol = new SymbolView(kindSymbol(item.kind), 14 * scale, SystemColors::secondary());
    // A fixed width starts the names at the same x whatever the symbol: margin 14, symbol 24 and
    // spacing 12 make 50, the inset of the dividers in vendorCard.
    symbol->setFixedWidth(24);
    layout->addWidget(symbol);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new ElidedLabel(item.name, font(13.5, scale, QFont::Medium), SystemColors::primary());
    // Cuts long names in the middle so that the beginning and the ending both stay readable; the
    // tooltip has the whole name.
    name->setElideMode(Qt::ElideMiddle);
    name->setToolTip(item.name);
    text->addWidget(name);
    QStringList parts{item.kind.label()};
    // A count of 0 adds no part, leaving just the kind and the location; a count of 3 puts the
    // number between them.
    if (item.count >= 1)
        parts << L("템플릿 %1$@개", Count(item.count));
    parts << item.locationLabel();
    // Copied before the note for Adobe plug-ins is added, so the note appears in the label but not
    // in the tooltip, which is built from parts.
    QStringList shown = parts;
    if (item.kind.what == AddonKind::Case::adobePlugin)
        shown << L("Premiere Pro·After Effects 공용");
    auto* detail = new ElidedLabel(shown.join(QStringLiteral(" · ")), font(12, scale), SystemColors::secondary());
    detail->setToolTip(parts.join(QStringLiteral(" · ")));
    text->addWidget(detail);
    layout->addLayout(text, 1);
    layout->addSpacing(8);
    layout->addWidget(sizeLabel(item.size, 13, scale, QFont::DemiBold));
    layout->addWidget(finderButton(item.id(), actions));
    // An item with appURL set belongs to an application: it gets a link to that application in
    // place of the trash button. vendorCard leaves the same items out of its button for the whole
    // maker.
    if (!item.appURL) {
        auto* trash = new TintedButton(L("휴지통으로"), SystemColors::red(), QStringLiteral("trash"));
        // The remove callback takes a list and a title, so a single item goes in as a list of one
        // under its own name.
        QObject::connect(trash, &TintedButton::clicked, trash,
                         [remove = actions.remove, item] { remove({item}, item.name); });
        layout->addWidget(trash);
    } else {
        auto* open = new LinkButton(L("앱 화면에서 보기"), 12.5 * scale);
        QObject::connect(open, &LinkButton::clicked, open,
                         [openApp = actions.openApp, app = *item.appURL] { openApp(app); });
        layout->addWidget(open);
    }
    return w;
}

} // namespace

// Picks the symbol from the kind alone; root is read only for templates, where it tells
// transitions, titles, generators and the rest apart.
QString kindSymbol(const AddonKind& kind)
{
    using Case = AddonKind::Case;
    switch (kind.what) {
    case Case::templates:
        switch (kind.root) {
        case TemplateRoot::transitions:
            return QStringLiteral("rectangle.righthalf.inset.filled.arrow.right");
        case TemplateRoot::titles:
            return QStringLiteral("textformat");
        case TemplateRoot::generators:
            return QStringLiteral("square.stack.3d.up");
        case TemplateRoot::effects:
        case TemplateRoot::compositions:
            return QStringLiteral("sparkles");
        }
        // Reached when root matches none of the cases above; control then goes on to the puzzle
        // piece at the end.
        break;
    case Case::fxFactory:
    case Case::fxPlug:
    case Case::appPlugin:
        return QStringLiteral("puzzlepiece.extension");
    case Case::adobePlugin:
    case Case::adobeTemplate:
        return QStringLiteral("a.square");
    }
    return QStringLiteral("puzzlepiece.extension");
}

// The header is built whether the card is open or not; the item rows and the footer exist only
// when it is open. The generic flag changes one thing, suppressing the button that removes
// everything.
QWidget* vendorCard(const AddonVendor& vendor, bool open, bool generic, qreal scale, const AddonCardActions& actions)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new VendorHeader(open);
    header->setObjectName(QStringLiteral("vendorHeader"));
    // A row of the pane's list: the arrows reach it, Space and Return open or close it.
    header->setProperty(kRowKey, vendor.id());
    // The visible name is in a child label, so the header, which is what takes the focus, is given
    // the name too.
    header->setAccessibleName(vendor.name);
    FocusRing::setRadius(header, CardContainer::kRadius);
    auto* h = row(header, 12, {14, 14, 14, 14});
    // Uses the first item's symbol for the whole maker. The empty test must come first, because
    // first() needs at least one item.
    h->addWidget(new Tile(vendor.items.isEmpty() ? QStringLiteral("puzzlepiece.extension")
                                                 : kindSymbol(vendor.items.first().kind),
                          scale));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* name = new ElidedLabel(vendor.name, font(15, scale, QFont::DemiBold), SystemColors::primary());
    name->setToolTip(vendor.name);
    titles->addWidget(name);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    for (const QString& kind : vendor.kinds())
        pills->addWidget(new Pill(kind, SystemColors::secondary()));
    pills->addStretch(1);
    titles->addLayout(pills);
    h->addLayout(titles, 1);
    h->addSpacing(8);
    h->addWidget(
        Labels::make(L("%1$@개", Count(vendor.items.size())), font(13, scale), SystemColors::secondary()));
    // Sums every item, including those that belong to an application. With items of 300 and 200
    // bytes, the second having appURL, the header shows 500 though only 300 can go to the trash
    // from here.
    qint64 size = 0;
    for (const MediaAddon& item : vendor.items)
        size += item.size;
    QLabel* total = sizeLabel(size, 15, scale, QFont::Bold);
    // A fixed width lines the totals up from card to card; the cast drops the fraction, so scale
    // 1.25 gives 112 from 112.5.
    total->setFixedWidth(int(90 * scale));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(total);
    auto* chevron = new SymbolView(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 12 * scale,
                                   SystemColors::tertiary());
    chevron->setBold(true);
    h->addWidget(chevron);
    // Sends just the id; the header does not open or close anything itself, so the receiver has to
    // have the card built again.
    QObject::connect(header, &QAbstractButton::clicked, header,
                     [toggle = actions.toggleVendor, id = vendor.id()] { toggle(id); });
    column->addWidget(header);

    if (open) {
        column->addWidget(new Divider);
        column->addSpacing(4);
        for (qsizetype i = 0; i < vendor.items.size(); ++i) {
            column->addWidget(itemRow(vendor.items[i], scale, actions));
            // Leaves out the divider after the last row: three items with different ids get two.
            if (vendor.items[i].id() != vendor.items.last().id()) {
                auto* inset = new QWidget;
                auto* l = row(inset, 0, {50, 0, 0, 0});
                l->addWidget(new Divider);
                column->addWidget(inset);
            }
        }
        column->addSpacing(4);
        QList<MediaAddon> removable;
        for (const MediaAddon& item : vendor.items)
            if (!item.appURL)
                removable << item;
        // One removable item already has a button in its row, so the footer needs two or more.
        // Three items with one in an application leave two and get the button; two items with one
        // in an application do not.
        if (removable.size() > 1 && !generic) {
            column->addWidget(new Divider);
            auto* footer = new QWidget;
            auto* f = row(footer, 0, {12, 12, 12, 12});
            f->addStretch(1);
            auto* all =
                new TintedButton(L("%1$@ 모두 휴지통으로", vendor.name), SystemColors::red(), QStringLiteral("trash"));
            all->setObjectName(QStringLiteral("removeAll"));
            // The lambda holds its own copy of the list, so a click removes the items as they were
            // when the card was built.
            QObject::connect(all, &TintedButton::clicked, all,
                             [remove = actions.remove, removable, title = vendor.name] { remove(removable, title); });
            f->addWidget(all);
            column->addWidget(footer);
        }
    }
    return new CardContainer(0, content);
}

QWidget* leftoverCard(const ManagerLeftovers& group, qreal scale, const AddonCardActions& actions)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* h = row(header, 10, {14, 14, 14, 14});
    h->addWidget(new SymbolView(QStringLiteral("app.dashed"), 18 * scale, Palette::amber()));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(Labels::make(L("%1$@ 앱은 없는데 관련 파일이 남아 있어요", group.manager),
                                   font(15, scale, QFont::DemiBold), SystemColors::primary()));
    // Adds up all files of the group, ticked or not, so the figure does not follow the selection.
    qint64 size = 0;
    for (const AddonLeftover& f : group.files)
        size += f.size;
    titles->addWidget(Labels::make(L("파일 %1$@개 · %2$@", Count(group.files.size()), Fmt::size(size)),
                                   font(12.5, scale), SystemColors::secondary()));
    h->addLayout(titles, 1);
    column->addWidget(header);
    column->addWidget(new Divider);
    for (const AddonLeftover& file : group.files) {
        auto* r = new QWidget;
        r->setObjectName(QStringLiteral("leftoverRow"));
        // The key is the full path, the same text the toggle and reveal callbacks receive; the
        // shortened form from FS::tilde is for display and the accessible name.
        r->setProperty(kRowKey, file.url);
        r->setAccessibleName(FS::tilde(file.url));
        FocusRing::setRadius(r, 8);
        auto* l = row(r, 12, {14, 8, 14, 8});
        auto* box = new SelectBox(file.selected, false);
        // Space ticks the row from the pane's list; the box is no stop of its own for the Tab key.
        box->setFocusPolicy(Qt::NoFocus);
        // Passes the manager and the path but not the new state, so the receiver must work out
        // whether the file is now ticked.
        QObject::connect(
            box, &SelectBox::clicked, box,
            [toggle = actions.toggleLeftover, manager = group.manager, path = file.url] { toggle(manager, path); });
        l->addWidget(box);
        const QString shown = FS::tilde(file.url);
        auto* path = new ElidedLabel(shown, Fonts::monospaced(13 * scale), SystemColors::primary());
        // Eliding in the middle keeps both the top folder and the file name in view.
        path->setElideMode(Qt::ElideMiddle);
        path->setToolTip(shown);
        l->addWidget(path, 1);
        l->addSpacing(8);
        QLabel* bytes = sizeLabel(file.size, 13, scale, QFont::DemiBold);
        bytes->setFixedWidth(int(80 * scale));
        bytes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(bytes);
        l->addWidget(finderButton(file.url, actions));
        column->addWidget(r);
    }
    return new CardContainer(0, content);
}

QWidget* issueCard(const TemplateIssue& issue, qreal scale, const AddonCardActions& actions)
{
    // The three are set together by level. There is no default case, so a level added without one
    // would leave an empty symbol and word and an invalid colour.
    QString symbol;
    QColor color;
    QString word;
    switch (issue.level) {
    case TemplateIssue::Level::problem:
        symbol = QStringLiteral("xmark.octagon.fill");
        color = Palette::rose();
        word = L("문제");
        break;
    case TemplateIssue::Level::warning:
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        color = Palette::amber();
        word = L("주의");
        break;
    case TemplateIssue::Level::info:
        symbol = QStringLiteral("info.circle.fill");
        color = SystemColors::blue();
        word = L("참고");
        break;
    }
    auto* content = new QWidget;
    auto* h = row(content, 12, {14, 14, 14, 14});
    auto* icon = new SymbolView(symbol, 18 * scale, color);
    // Keeps the text of all issue cards starting at the same x, though the symbols differ.
    icon->setFixedWidth(24);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(5);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new Pill(word, color), 0, Qt::AlignTop);
    top->addWidget(Labels::make(issue.title, font(14.5, scale, QFont::DemiBold), SystemColors::primary(), true), 1);
    text->addLayout(top);
    // An empty detail adds no label, which would otherwise leave a gap between title and fix.
    if (!issue.detail.isEmpty()) {
        text->addWidget(new ClampedLabel(issue.detail, 2, font(12.5, scale), SystemColors::secondary()));
    }
    auto* fix = new QHBoxLayout;
    fix->setSpacing(6);
    fix->addWidget(new SymbolView(QStringLiteral("wrench.and.screwdriver"), 13 * scale, SystemColors::secondary()), 0,
                   Qt::AlignTop);
    fix->addWidget(Labels::make(issue.fix, font(13.5, scale), SystemColors::primary(), true), 1);
    text->addLayout(fix);
    h->addLayout(text, 1);
    // Only the first path is revealed, even when the issue names several; with none there is no
    // button, and first() is not called on an empty list.
    if (!issue.urls.isEmpty()) {
        auto* finder = new LinkButton(L("Finder에서 보기"), 12.5 * scale, QStringLiteral("folder"));
        finder->setObjectName(QStringLiteral("finder"));
        QObject::connect(finder, &LinkButton::clicked, finder,
                         [reveal = actions.reveal, url = issue.urls.first()] { reveal(url); });
        h->addWidget(finder, 0, Qt::AlignTop);
    }
    return new CardContainer(0, content);
}

} // namespace tidora::AddonCards
