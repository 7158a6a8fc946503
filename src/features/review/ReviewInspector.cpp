// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewInspector.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/ReviewLook.h"
#include "ui/ActivityIndicator.h"
#include "ui/FocusKeeper.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/SecondaryButton.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tidora {

namespace {
// A rounded plate in one colour behind its content.
class InspectorPlate : public QWidget {
public:
    InspectorPlate(const QColor& fill, qreal radius) : m_fill(fill), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the rounded shape is painted, so whatever lies behind the plate shows at its
        // corners and through a translucent fill.
        p.fillPath(Shapes::rounded(rect(), m_radius), m_fill);
    }

private:
    QColor m_fill;
    qreal m_radius;
};

// Wraps by default, which suits sentences in a narrow column; pass false for a figure that must
// stay on one line.
QLabel* text(const QString& s, qreal points, const QColor& color, QFont::Weight weight = QFont::Normal,
             bool wrap = true)
{
    return Labels::make(s, ReviewLook::font(points, weight), color, wrap);
}
} // namespace

// Sets up an empty column; show() puts the content in it.
ReviewInspector::ReviewInspector(QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
}

// Chooses colour, symbol, title and sentence by the first test that fits: application, then
// information, then risk. An item with an `appURL` therefore gets the "decide yourself" grade even
// if its risk is safe, and an information item never shows a risk grade.
InspectorGrade ReviewInspector::grade(const ReviewItem& item)
{
    if (item.appURL)
        return {SystemColors::indigo(), QStringLiteral("person.fill.questionmark"), L("직접 정하세요"),
                L("필요 없으면 지우세요. 앱과 관련 파일이 모두 휴지통으로 가요.")};
    if (item.isInfo())
        return {SystemColors::secondary(), QStringLiteral("hand.raised.fill"), L("직접 관리"),
                L("Tidora가 안전하다고 확인할 수 없어서 목록에만 보여 드려요. 정리 대상에 들어가지 않아요.")};
    // There is no default label, so a compiler that checks enum switches can report a newly added
    // risk. Danger leaves the switch for the return below, which would also catch a value outside
    // the enum: the strictest grade is the fallback.
    switch (item.risk) {
    case Risk::safe:
        return {Palette::mint(), QStringLiteral("checkmark.circle.fill"), L("지워도 됨"),
                L("지워도 문제없어요. 필요하면 앱이 다시 만들어요.")};
    case Risk::check:
        return {Palette::amber(), QStringLiteral("exclamationmark.circle.fill"), L("확인 필요"),
                L("지우기 전에 설명을 꼭 읽어 주세요.")};
    case Risk::danger:
        break;
    }
    return {Palette::rose(), QStringLiteral("hand.raised.fill"), L("지우지 말기"),
            L("되돌릴 수 없는 데이터가 사라질 수 있어요. 그대로 두는 게 좋아요.")};
}

// With several targets only the first is revealed, and a target wins over the application's
// bundle. An item with neither gives an empty optional, and actions() then leaves out the link.
std::optional<QString> ReviewInspector::revealPath(const ReviewItem& item)
{
    if (!item.targets.isEmpty())
        return item.targets.first().url;
    return item.appURL;
}

// Rebuilds the whole page from the item and the file search as they are now; nothing is updated in
// place. A change in selection or a finished search becomes visible only through another call.
void ReviewInspector::show(const std::optional<ReviewItem>& item, const AppFiles& files)
{
    m_item = item;
    // Deleting the old page also destroys its child widgets with their connections and takes it
    // out of the column's layout. Without this the pages would pile up below each other.
    delete m_content;
    m_content = new QWidget;
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(24, 24, 24, 24 + 96);
    stack->setSpacing(22);
    // Without an item only the closing stretch is added, and the inspector stays blank.
    if (item) {
        stack->addWidget(header(*item));
        stack->addWidget(gradeCard(*item));
        // Only applications have leftovers to list, so `files` matters just for them, here and in
        // actions().
        if (item->appURL) {
            auto* section = new QWidget;
            auto* sectionColumn = new QVBoxLayout(section);
            sectionColumn->setContentsMargins(0, 0, 0, 0);
            sectionColumn->setSpacing(8);
            auto* label = new QHBoxLayout;
            label->setSpacing(6);
            label->addWidget(
                new SymbolView(QStringLiteral("sparkles"), 13.5 * Fonts::textScale(), SystemColors::secondary()));
            label->addWidget(text(L("함께 지워지는 찌꺼기"), 13.5, SystemColors::secondary(), QFont::DemiBold), 1);
            sectionColumn->addLayout(label);
            sectionColumn->addWidget(appFiles(files));
            stack->addWidget(section);
        }
        stack->addWidget(actions(*item, files));
    }
    // Takes the height left over, so the sections stay at the top instead of spreading out.
    stack->addStretch(1);
    m_column->addWidget(m_content);
}

QWidget* ReviewInspector::header(const ReviewItem& item) const
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QFont titleFont = ReviewLook::font(19, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    column->addWidget(Labels::make(item.title, titleFont, SystemColors::primary(), true));
    // An empty label would still take a place in the column and add a gap, so it is left out.
    if (!item.sub.isEmpty())
        column->addWidget(text(item.sub, 13, SystemColors::secondary()));
    column->addSpacing(4);
    QFont sizeFont = ReviewLook::font(32, QFont::Bold);
    sizeFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    QLabel* size = Labels::make(ReviewLook::sizeText(item), sizeFont, SystemColors::primary());
    size->setObjectName(QStringLiteral("size"));
    column->addWidget(size);
    return box;
}

QWidget* ReviewInspector::gradeCard(const ReviewItem& item) const
{
    const InspectorGrade g = grade(item);
    auto* card = new InspectorPlate(Palette::withOpacity(g.tint, 0.06), 14);
    card->setObjectName(QStringLiteral("grade"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* tile = new InspectorPlate(Palette::withOpacity(g.tint, 0.14), 12);
    tile->setFixedSize(46, 46);
    auto* centre = new QHBoxLayout(tile);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView(g.symbol, 24, g.tint), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    QLabel* title = text(g.title, 16, g.tint, QFont::DemiBold);
    title->setObjectName(QStringLiteral("gradeTitle"));
    words->addWidget(title);
    QLabel* sentence = text(g.sentence, 12.5, SystemColors::secondary());
    // Read after the grade: where the sentence opens with the grade's own words ("Safe to remove.
    // Apps rebuild it…"), a screen reader hears them once.
    if (g.sentence.startsWith(g.title, Qt::CaseInsensitive)) {
        // Skips the title and the punctuation and spaces after it. With "Safe to remove. Apps
        // rebuild it…" the title has 14 characters, so `from` starts at 14, passes the full stop
        // and the space, and stops at 16; the name becomes "Apps rebuild it…".
        qsizetype from = g.title.size();
        // The bound is tested first, so a sentence that ends with the title or its punctuation
        // never indexes past its end.
        while (from < g.sentence.size() && (g.sentence[from].isPunct() || g.sentence[from].isSpace()))
            ++from;
        sentence->setAccessibleName(g.sentence.mid(from));
    }
    words->addWidget(sentence);
    row->addLayout(words, 1);
    return card;
}

// Shows a waiting row while an installed application's search has no result yet, otherwise the
// count and the sum. An empty `found` means "not known yet", unlike an empty list, which means the
// search found nothing.
QWidget* ReviewInspector::appFiles(const AppFiles& files) const
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("appFiles"));
    // An application no installed one matches is never searched: it has nothing to show.
    if (files.installed && !files.found) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new ActivityIndicator(ActivityIndicator::Size::small));
        row->addWidget(text(L("찾는 중…"), 14, SystemColors::secondary()), 1);
        return box;
    }
    int chosen = 0;
    // The application's own size opens the sum, and only selected leftovers add to it. An
    // application of 200 MB with a selected file of 30 MB and an unselected one of 50 MB gives a
    // count of 1 and a total of 230 MB. If it is not installed, the sum starts at 0.
    qint64 total = files.installed ? files.appSize : 0;
    // Without a search result the loop runs over an empty list. value_or() returns a temporary,
    // which the range-for keeps alive until the loop ends.
    for (const Leftover& file : files.found.value_or(QList<Leftover>{}))
        if (file.selected) {
            ++chosen;
            total += file.size;
        }
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* count = text(chosen ? L("관련 파일 %1$@개", Count(chosen)) : L("남아 있는 관련 파일이 없어요"),
                         14.5, SystemColors::primary());
    count->setObjectName(QStringLiteral("count"));
    column->addWidget(count);
    auto* sum = new QHBoxLayout;
    sum->setSpacing(12);
    sum->addWidget(text(L("앱까지 모두 합쳐"), 14, SystemColors::primary(), QFont::DemiBold), 1);
    QLabel* totalLabel = text(Fmt::size(total), 15, SystemColors::primary(), QFont::Bold, false);
    totalLabel->setObjectName(QStringLiteral("total"));
    // Aligned to the top, the total stays level with the first line of the caption when that
    // wraps.
    sum->addWidget(totalLabel, 0, Qt::AlignTop);
    column->addLayout(sum);
    return box;
}

// Gives the item one main control, named "main", and a reveal link if it has a path. The order of
// the branches matters: an item with a link gets its button even when `infoOnly` is set, and so
// does the one with the id "snapshots". Clicks only emit signals; the inspector itself changes
// neither the item nor any file.
QWidget* ReviewInspector::actions(const ReviewItem& item, const AppFiles& files)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("actions"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    // `item` is a reference that may be gone by the time of a click, so the handlers capture
    // copies of what they send.
    const QString id = item.id;
    if (item.appURL) {
        const QString bundle = *item.appURL;
        auto* remove = new GradientButton(L("완전히 삭제"), ButtonTone::destructive, 42, true);
        remove->setSymbol(QStringLiteral("trash"));
        remove->setObjectName(QStringLiteral("main"));
        // No installed application has the bundle: nothing could build its removal.
        remove->setEnabled(files.installed);
        connect(remove, &GradientButton::clicked, this, [this, id] { Q_EMIT removeRequested(id); });
        column->addWidget(remove);
        auto* open = new SecondaryButton(L("앱에서 보기"), 42, true);
        open->setSymbol(QStringLiteral("square.grid.2x2"));
        connect(open, &SecondaryButton::clicked, this, [this, bundle] { Q_EMIT appRequested(bundle); });
        column->addWidget(open);
    } else if (item.link) {
        // One value drives the label, the symbol and the signal, so the button opens the pane it
        // names.
        const Pane pane = *item.link;
        auto* go = new GradientButton(L("%1$@ 화면에서 보기", Panes::title(pane)), ButtonTone::primary, 42, true);
        go->setSymbol(Panes::symbol(pane));
        go->setObjectName(QStringLiteral("main"));
        connect(go, &GradientButton::clicked, this, [this, pane] { Q_EMIT paneRequested(pane); });
        column->addWidget(go);
    } else if (item.id == QStringLiteral("snapshots")) {
        auto* thin = new GradientButton(L("정리하기"), ButtonTone::primary, 42, true);
        thin->setSymbol(QStringLiteral("sparkles"));
        thin->setObjectName(QStringLiteral("main"));
        FocusKeeper::keepAway(thin);
        // Signal to signal and without an id, since the fixed id of this branch already tells
        // which item is meant.
        connect(thin, &GradientButton::clicked, this, &ReviewInspector::snapshotsRequested);
        column->addWidget(thin);
    } else if (item.infoOnly) {
        auto* note = new InspectorPlate(Palette::withOpacity(SystemColors::primary(), 0.05), 12);
        note->setObjectName(QStringLiteral("main"));
        // As tall as the buttons it stands for; taller when its text needs a second line.
        note->setMinimumHeight(42);
        auto* row = new QHBoxLayout(note);
        row->setSpacing(6);
        // Equal stretches on both sides keep the symbol and the words together in the middle of
        // the plate.
        row->addStretch(1);
        row->addWidget(
            new SymbolView(QStringLiteral("hand.raised"), 13 * Fonts::textScale(), SystemColors::secondary()));
        QLabel* untouched = text(L("Tidora는 건드리지 않아요"), 13, SystemColors::secondary(), QFont::Medium);
        untouched->setAlignment(Qt::AlignCenter);
        row->addWidget(untouched);
        row->addStretch(1);
        column->addWidget(note);
    } else {
        // The wording states what a click will do, so it is the opposite of the current selection.
        // The button does not flip itself: it sends the id, and the new wording comes with the
        // next show().
        auto* toggle = new SecondaryButton(item.selected ? L("이 항목 빼기") : L("이 항목 고르기"), 42, true);
        toggle->setSymbol(item.selected ? QStringLiteral("minus.circle") : QStringLiteral("checkmark.circle"));
        toggle->setObjectName(QStringLiteral("main"));
        connect(toggle, &SecondaryButton::clicked, this, [this, id] { Q_EMIT toggleRequested(id); });
        column->addWidget(toggle);
    }
    // Independent of the branches above, so an information item or one that leads to another pane
    // can offer the link too.
    if (const auto path = revealPath(item)) {
        auto* reveal = new LinkButton(L("Finder에서 보기"), 13 * Fonts::textScale(), QStringLiteral("folder"));
        reveal->setObjectName(QStringLiteral("reveal"));
        // Shortened (whole in its tooltip) rather than widen the inspector past its column.
        reveal->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // `path` lives only inside this if statement, so the handler takes its own copy of the
        // string.
        connect(reveal, &LinkButton::clicked, this, [this, p = *path] { Q_EMIT revealRequested(p); });
        column->addWidget(reveal, 0, Qt::AlignHCenter);
    }
    return box;
}

} // namespace tidora
