// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace tidora {

/// Spreads the making of many widgets over turns of the event loop, so that showing a long list
/// never holds the window still: at most `perTurn` are made in one turn, however often the list is
/// refreshed in it, and `more` is called on the next turn while some are still to come. Main thread;
/// `owner` keeps the turns and must own the budget or outlive it.
class TurnBudget {
public:
    TurnBudget(int perTurn, QObject* owner, std::function<void()> more);

    /// How many may still be made in this turn.
    int left() const;
    /// After a pass: `made` were made, and `complete` says whether none are still to come.
    void spent(int made, bool complete);
    /// Some are still to be made on a later turn.
    bool pending() const { return m_pending; }

private:
    void nextTurn();

    int m_perTurn;
    QObject* m_owner;
    std::function<void()> m_more;
    int m_madeThisTurn = 0;
    bool m_turnScheduled = false;
    bool m_pending = false;
};

} // namespace tidora
