// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguageSheet.h"

#include "core/Loc.h"
#include "core/Localization.h"
#include "features/language/LanguageBadge.h"
#include "features/language/LanguageCard.h"
#include "features/settings/ScrollColumn.h"
#include "features/settings/TextLines.h"
#include "ui/ClearButton.h"
#include "ui/Divider.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/ListKeys.h"
#include "ui/Palette.h"
#include "ui/Plate.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tidora {

namespace {
// Builds a language picker in which the search text decides which cards are in the grid and `Loc`
// decides which one is selected. An edit of the search field runs `filter`, which asks `results`
// for the matches and rearranges cards that were created once. A click on a card only sets the
// language on `Loc`; the `languageChanged` signal then brings the new texts and the new selection,
// so a change made elsewhere updates the sheet the same way. Closing is left to whoever listens to
// `dismissRequested`.
constexpr int kLanguageCount = 30;
} // namespace

LanguageSheet::LanguageSheet(Loc& loc, QWidget* parent) : QWidget(parent), m_loc(loc)
{
    const qreal scale = Fonts::textScale();
    setFixedSize(kWidth, kHeight);
    setAccessibleName(L("언어"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(scale));
    column->addWidget(new Divider);
    column->addWidget(buildList(), 1);
    column->addWidget(new Divider);
    column->addWidget(buildFooter(scale));

    connect(&m_loc, &Loc::languageChanged, this, [this] {
        retranslate();
        markSelected();
    });
    // Both calls need the header and the list to exist already. The first `filter` has an empty
    // query, so it also puts all the language cards into the grid, which gives them their parent.
    markSelected();
    filter();
}

QWidget* LanguageSheet::buildHeader(qreal scale)
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* globe = new SymbolView(QStringLiteral("globe"), 17 * scale, Palette::tint());
    globe->setBold(true);
    titleRow->addWidget(globe, 0, Qt::AlignVCenter);
    QFont titleFont = Fonts::title3();
    titleFont.setWeight(QFont::DemiBold);
    m_title = Labels::make(L("언어"), titleFont, SystemColors::primary());
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    // The label shows the fixed total, not the number of matches, so it stays the same during a
    // search. `kLanguageCount` has to be kept in step with the language list by hand.
    m_count = Labels::make(L("%1$@개 언어", Count(kLanguageCount)), Fonts::system(12.5 * scale),
                           SystemColors::secondary());
    titleRow->addWidget(m_count, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto* plate = new Plate(Palette::withOpacity(LanguageBadge::quaternary(), 0.5), 9);
    auto* searchRow = new QHBoxLayout(plate);
    searchRow->setContentsMargins(10, 7, 10, 7);
    searchRow->setSpacing(8);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 13 * scale, SystemColors::secondary()), 0,
                         Qt::AlignVCenter);
    m_search = new QLineEdit;
    m_search->setFrame(false);
    m_search->setFont(Fonts::system(13 * scale));
    m_search->setPlaceholderText(L("언어 검색"));
    m_search->setAccessibleName(L("언어 검색"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    m_search->setClearButtonEnabled(false);
    searchRow->addWidget(m_search, 1);
    m_clear = new ClearButton(13 * scale);
    m_clear->hide();
    searchRow->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addWidget(plate);

    // Typing, `setQuery` and the clear button all reach `filter` through this signal. It must not
    // fire before `buildList` has run, because `filter` uses the cards and the grid.
    connect(m_search, &QLineEdit::textChanged, this, &LanguageSheet::filter);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { setQuery(QString()); });
    return header;
}

QWidget* LanguageSheet::buildList()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    // The cards are made once and reused by each search, so their selection and signal connections
    // survive filtering. They have no parent yet: the system card gets one from the column below,
    // the others from the grid in `filter`.
    for (AppLanguage language : AppLanguages::all()) {
        auto* card = new LanguageCard(language);
        m_cards.insert(language, card);
        connect(card, &QAbstractButton::clicked, this, [this, language] { m_loc.setLanguage(language); });
    }
    column->addWidget(m_cards.value(AppLanguage::system));

    m_gridBox = new QWidget;
    m_grid = new QGridLayout(m_gridBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    column->addWidget(m_gridBox);

    m_emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_emptyBox);
    emptyColumn->setContentsMargins(0, 40, 0, 40);
    m_empty = new EmptyStateView(QStringLiteral("globe"), L("찾는 언어가 없어요"),
                                 L("영어 이름으로도 찾을 수 있어요. 예: Japanese, French"));
    emptyColumn->addWidget(m_empty);
    column->addWidget(m_emptyBox);
    column->addStretch(1);

    // The cards are one stop of the Tab key; the arrows walk them, Space and Return choose.
    ListKeys::Hooks keys;
    // The rows are worked out from the current search, leaving out hidden cards. Their order,
    // system card first and then `m_shown`, matches the order on screen.
    keys.rows = [this] {
        QList<QWidget*> rows;
        if (systemCardShown())
            rows << m_cards.value(AppLanguage::system);
        for (AppLanguage language : std::as_const(m_shown))
            rows << m_cards.value(language);
        return rows;
    };
    // Going through `click()` makes the keyboard take the same path as the mouse. The cast holds
    // because the rows hook returns nothing but language cards.
    const auto choose = [](QWidget* card) { static_cast<LanguageCard*>(card)->click(); };
    keys.toggle = choose;
    keys.open = choose;
    ListKeys::install(content, L("언어"), keys);
    m_list = content;

    return ScrollColumn::make(content);
}

QWidget* LanguageSheet::buildFooter(qreal scale)
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(0);
    auto* info = new SymbolView(QStringLiteral("info.circle"), 12.5 * scale, SystemColors::secondary());
    row->addWidget(info, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    m_footer = TextLines::clamped(L("언어를 바꾸면 화면이 바로 새 언어로 바뀌어요"), Fonts::system(12.5 * scale),
                                  SystemColors::secondary(), 2);
    m_footer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_footer, 1);
    row->addSpacing(16);
    m_done = new GradientButton(L("완료"), ButtonTone::primary, 36);
    connect(m_done, &QAbstractButton::clicked, this, &LanguageSheet::dismissRequested);
    row->addWidget(m_done, 0, Qt::AlignVCenter);
    return footer;
}

// Matches come in the order of `AppLanguages::all()`, not by how well they fit. One term
// containing the folded query anywhere is enough, so "pan" would find a term "japanese". The
// comparison is case-sensitive, so the index terms must be in folded form as well, and each
// language except `system` needs an index entry because `at()` offers no fallback.
QList<AppLanguage> LanguageSheet::results(const QString& query)
{
    const QString folded = AppLanguages::fold(query);
    QList<AppLanguage> found;
    for (AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        if (folded.isEmpty()) {
            found << language;
            continue;
        }
        const QStringList& terms = AppLanguages::index().at(language);
        if (std::any_of(terms.begin(), terms.end(), [&](const QString& t) { return t.contains(folded); }))
            found << language;
    }
    return found;
}

void LanguageSheet::setQuery(const QString& query)
{
    m_search->setText(query);
}

QString LanguageSheet::query() const
{
    return m_search->text();
}

// `isHidden()` tells the card's own state. `isVisible()` would also be false while the sheet or
// another ancestor isn't on screen.
bool LanguageSheet::systemCardShown() const
{
    return !m_cards.value(AppLanguage::system)->isHidden();
}

bool LanguageSheet::emptyStateShown() const
{
    return !m_emptyBox->isHidden();
}

bool LanguageSheet::clearButtonShown() const
{
    return !m_clear->isHidden();
}

void LanguageSheet::filter()
{
    // The system card and the clear button go by the raw text, so a query of spaces hides the card
    // while the results, trimmed to nothing, list every language.
    const QString raw = m_search->text();
    m_cards.value(AppLanguage::system)->setVisible(raw.isEmpty());
    m_clear->setVisible(!raw.isEmpty());

    const QList<AppLanguage> found = results(raw);
    // Skips the rebuild when an edit leaves the matches unchanged. The system card and clear
    // button are updated before this point because they can change anyway: going from an empty
    // query to one space still finds all the languages but hides the card.
    if (found == m_shown && m_grid->count() == found.size())
        return;
    m_shown = found;
    // Deleting a layout item leaves its widget alone, so the cards live on, parented to the grid
    // box.
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    for (AppLanguage language : AppLanguages::all()) {
        if (language != AppLanguage::system)
            m_cards.value(language)->hide();
    }
    for (int i = 0; i < found.size(); ++i) {
        LanguageCard* card = m_cards.value(found[i]);
        // Fills row by row: three matches land at (0,0), (0,1) and (1,0). The card is added before
        // it is shown, since on the first pass it has no parent and `show()` would open it as a
        // window of its own.
        m_grid->addWidget(card, i / 2, i % 2);
        card->show();
    }
    m_gridBox->setVisible(!found.isEmpty());
    m_emptyBox->setVisible(found.isEmpty());
}

// Compares with the language held by `Loc`, so it must run after that has changed. Cards hidden by
// the search are updated too and come back with the right state.
void LanguageSheet::markSelected()
{
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it)
        it.value()->setSelected(it.key() == m_loc.language());
}

// Texts are looked up once when the widgets are built, so a text added to a builder must be set
// again here. The query and the grid are left alone, which keeps a search in place across a pick.
void LanguageSheet::retranslate()
{
    m_title->setText(L("언어"));
    setAccessibleName(L("언어"));
    m_list->setAccessibleName(L("언어"));
    m_count->setText(L("%1$@개 언어", Count(kLanguageCount)));
    m_search->setPlaceholderText(L("언어 검색"));
    m_search->setAccessibleName(L("언어 검색"));
    m_empty->setTitle(L("찾는 언어가 없어요"));
    m_empty->setMessage(L("영어 이름으로도 찾을 수 있어요. 예: Japanese, French"));
    TextLines::setClampedText(m_footer, L("언어를 바꾸면 화면이 바로 새 언어로 바뀌어요"));
    m_done->setTitle(L("완료"));
    for (LanguageCard* card : std::as_const(m_cards))
        card->refreshTexts();
}

// The delayed second call uses the search field as its context object, so it is dropped if the
// sheet is destroyed before the event loop gets to it.
void LanguageSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
    // Once more after the window has become active, which may move the focus.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); });
}

} // namespace tidora
