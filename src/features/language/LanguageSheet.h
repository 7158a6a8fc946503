// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace tidora {

class EmptyStateView;
class GradientButton;
class LanguageCard;
class Loc;

/// The sheet that picks the interface language, 620 × 560 points: a search over every name, code
/// and keyword of the 30 languages, a card for following the system (while the search is empty) and
/// a two-column grid of the languages found. A pick applies at once and the sheet stays open; only
/// "완료" (or the presenter) ends it. The search field has the focus as soon as the sheet shows.
///
/// The presenter shows one new sheet while `AppModel::pickingLanguage` is true, closes it on
/// `dismissRequested()` and clears the flag when it is gone. Main thread.
class LanguageSheet : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSheet(Loc& loc, QWidget* parent = nullptr);

    static constexpr int kWidth = 620;
    static constexpr int kHeight = 560;

    /// The languages a query finds, in their fixed order; never `system`. The query is folded
    /// (case, diacritics, width) and trimmed; an empty one finds all 30.
    static QList<AppLanguage> results(const QString& query);

    void setQuery(const QString& query);
    QString query() const;
    /// The languages in the grid, in order.
    QList<AppLanguage> shown() const { return m_shown; }
    bool systemCardShown() const;
    bool emptyStateShown() const;
    bool clearButtonShown() const;

    QLineEdit* searchField() const { return m_search; }
    QAbstractButton* clearButton() const { return m_clear; }
    LanguageCard* card(AppLanguage language) const { return m_cards.value(language); }
    /// The cards' list, one stop of the Tab key.
    QWidget* list() const { return m_list; }
    EmptyStateView* emptyState() const { return m_empty; }
    QLabel* countLabel() const { return m_count; }
    GradientButton* doneButton() const { return m_done; }

Q_SIGNALS:
    /// "완료": the presenter closes the sheet.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader(qreal scale);
    QWidget* buildList();
    QWidget* buildFooter(qreal scale);
    void filter();
    void markSelected();
    void retranslate();

    Loc& m_loc;
    QList<AppLanguage> m_shown;
    QMap<AppLanguage, LanguageCard*> m_cards;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    QAbstractButton* m_clear = nullptr;
    QWidget* m_gridBox = nullptr;
    QWidget* m_list = nullptr;
    QGridLayout* m_grid = nullptr;
    EmptyStateView* m_empty = nullptr;
    QWidget* m_emptyBox = nullptr;
    QLabel* m_footer = nullptr;
    GradientButton* m_done = nullptr;
};

} // namespace tidora
