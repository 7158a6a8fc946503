// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/overview/BigCard.h"
#include "features/trash/TrashInfo.h"

#include <optional>

namespace tidora {

class GradientButton;
class LinkButton;
class SecondaryButton;
class TrashCan;

/// The overview's Trash card: how much the Trash holds as a filling can and a figure, for a moment
/// the space an emptying gained, and the buttons that open the Trash and ask to empty it. Until the
/// first measurement lands it says it is measuring and cannot be emptied. No state of its own.
/// Main thread.
class TrashCard : public BigCard {
    Q_OBJECT
public:
    struct State {
        TrashInfo info;
        /// The Trash has been measured at least once.
        bool loaded = false;
        std::optional<qint64> freed;
        /// A clean-up, restore or collection runs.
        bool busy = false;
    };

    explicit TrashCard(QWidget* parent = nullptr);

    void setState(const State& state);

    SecondaryButton* openButton() const { return m_open; }
    GradientButton* emptyButton() const { return m_empty; }
    LinkButton* accessLink() const { return m_access; }
    TrashCan* can() const { return m_can; }
    /// Whether the buttons show their words (else only their symbols).
    bool labelled() const { return m_labelled; }

Q_SIGNALS:
    void openRequested();
    void emptyRequested();
    void accessRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrashCard(TrashCan* can, QWidget* row, QWidget* parent);
    void fitButtons();

    TrashCan* m_can;
    QWidget* m_row;
    SecondaryButton* m_open;
    GradientButton* m_empty;
    LinkButton* m_access;
    int m_labelledWidth = 0;
    bool m_labelled = true;
};

} // namespace tidora
