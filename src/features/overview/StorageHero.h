// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/overview/OverviewFigures.h"
#include "ui/HeroCard.h"

#include <QBrush>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;

namespace tidora {

class CountingSize;
class RollingLabel;
class StorageRing;

/// The overview's storage card: the ring of the disk's used space (other, Trash, cleanable), the
/// free space counting to its figure, the totals and the legend, and a slot under them for
/// the compact review card. The disk is never read here; the overview hands in the figures.
/// Main thread.
class StorageHero : public HeroCard {
    Q_OBJECT
public:
    explicit StorageHero(QWidget* parent = nullptr);

    /// Ring, percentage, totals and legend for `storage` and `figures` (at once, no counting).
    /// `trashNote`, when given, stands in the legend for a Trash size that is not known (not
    /// measured yet, or unreadable), as the Trash card says it, rather than a zero.
    void setFigures(const StorageInfo& storage, const OverviewFigures& figures, const QString& trashNote = {});
    /// Counts the headline from what it shows to `available` in `durationMs`, easing out.
    void countFreeTo(qint64 available, int durationMs);
    /// Puts `card` (taken over) under the disk figures; null leaves the slot empty.
    void setReviewCard(QWidget* card);

    StorageRing* ring() const { return m_ring; }
    QLabel* percentLabel() const { return m_percent; }
    CountingSize* freeHeadline() const { return m_free; }
    QLabel* totalsLine() const { return m_totals; }
    /// The legend's figures: other used, Trash, cleanable, free.
    RollingLabel* legendValue(int row) const { return m_legend[row]; }

    static QBrush otherStyle();
    static QBrush trashStyle();
    static QBrush cleanableStyle();

private:
    StorageRing* m_ring;
    QLabel* m_percent;
    CountingSize* m_free;
    QLabel* m_totals;
    RollingLabel* m_legend[4]{};
    QWidget* m_legendCells[4]{};
    QWidget* m_texts = nullptr;
    QVBoxLayout* m_stack;
    QHBoxLayout* m_row;
    QWidget* m_review = nullptr;
};

} // namespace tidora
