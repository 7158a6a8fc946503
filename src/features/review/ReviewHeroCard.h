// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/review/ReviewStore.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace tidora {

class GradientButton;
class GradientProgressBar;
class LinkButton;
class PulsingSearchIcon;
class RollingLabel;
class SecondaryButton;

/// The card that invites a review, follows a running one and sums up a finished one: the magnifier
/// badge, a title with its lines and one main button (start, stop, open the results). When it
/// follows the phase (`showsProgress`) the content swaps by phase; the text column and the button
/// column keep the size of their largest variant so nothing around them moves. `embedded` draws no
/// card of its own and uses the smaller sizes. Main thread; reads the store, never writes it but
/// through `cancel`.
class ReviewHeroCard : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool compact = false;
        bool showsProgress = false;
        bool embedded = false;
        /// Run by the results button; none leaves it without effect.
        std::function<void()> onOpen;
        /// Run by the start button and the "다시 검토" link.
        std::function<void()> action;
    };

    ReviewHeroCard(ReviewStore& review, Options options, QWidget* parent = nullptr);

    /// The phase shown: the store's when following it, else idle.
    ReviewStore::Phase displayedPhase() const;

    PulsingSearchIcon* icon() const { return m_icon; }
    QWidget* texts(ReviewStore::Phase phase) const { return m_texts[size_t(phase)]; }
    QWidget* button(ReviewStore::Phase phase) const { return m_buttons[size_t(phase)]; }
    QWidget* textColumn() const { return m_textColumn; }
    QWidget* buttonColumn() const { return m_buttonColumn; }
    LinkButton* againLink() const { return m_again; }
    QLabel* runningStep() const { return m_running; }
    RollingLabel* percentLabel() const { return m_percent; }
    QLabel* foundLine() const { return m_found; }
    QLabel* summary() const { return m_summary; }

private:
    void refresh();

    ReviewStore& m_review;
    Options m_options;
    /// The phase whose texts and button show; none before the first refresh.
    std::optional<ReviewStore::Phase> m_shown;
    PulsingSearchIcon* m_icon;
    QWidget* m_textColumn;
    QWidget* m_buttonColumn;
    std::array<QWidget*, 3> m_texts{};
    std::array<QWidget*, 3> m_buttons{};
    QLabel* m_running;
    GradientProgressBar* m_bar;
    RollingLabel* m_percent;
    QLabel* m_found;
    QLabel* m_summary;
    LinkButton* m_again;
};

} // namespace tidora
