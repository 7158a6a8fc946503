// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TurnBudget.h"

#include <QTimer>
#include <algorithm>

namespace tidora {

TurnBudget::TurnBudget(int perTurn, QObject* owner, std::function<void()> more)
    : m_perTurn(perTurn), m_owner(owner), m_more(std::move(more))
{
}

int TurnBudget::left() const
{
    return std::max(0, m_perTurn - m_madeThisTurn);
}

void TurnBudget::spent(int made, bool complete)
{
    m_madeThisTurn += made;
    m_pending = !complete;
    // The next turn starts a fresh share, and makes the rest if some are left.
    if ((m_pending || m_madeThisTurn > 0) && !m_turnScheduled) {
        m_turnScheduled = true;
        QTimer::singleShot(0, m_owner, [this] { nextTurn(); });
    }
}

void TurnBudget::nextTurn()
{
    m_turnScheduled = false;
    m_madeThisTurn = 0;
    if (m_pending)
        m_more();
}

} // namespace tidora
