// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/downloads/DLItem.h"
#include "ui/CardContainer.h"

class QLabel;

namespace tidora {

class RollingLabel;

/// One group's card in the summary row: its title and symbol, the size of its items (or
/// "계산 중…" before the first scan) shimmering while a scan runs, and how many items it has.
/// Main thread.
class DownloadsSummaryCard : public CardContainer {
    Q_OBJECT

public:
    explicit DownloadsSummaryCard(DLGroup group, QWidget* parent = nullptr);

    /// `size` and `count` are shown once the store has `scanned`; the value shimmers while `busy`.
    void setFigures(qint64 size, qsizetype count, bool scanned, bool busy);

    RollingLabel* valueLabel() const { return m_value; }
    QLabel* countLabel() const { return m_count; }

private:
    RollingLabel* m_value;
    QLabel* m_count;
};

} // namespace tidora
