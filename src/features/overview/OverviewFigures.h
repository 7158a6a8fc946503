// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StorageInfo.h"

#include <QtGlobal>

namespace tidora {

/// What the overview's storage ring and legend show, from the disk figures and what the stores
/// hold. Pure; any thread.
struct OverviewFigures {
    qint64 base = 1;
    qint64 used = 0;
    qint64 reclaimable = 0;
    /// The three shares of the used space; together never more than `used`.
    double cleanable = 0;
    double trash = 0;
    double other = 0;
    /// Used share of what the user can fill (used + available) in whole percent, halves rounded away
    /// from zero.
    int percent = 0;

    /// `safeTotal` is the chosen safe caches and downloads, `finalCut` the render and analysis media,
    /// `trashTotal` the measured Trash.
    static OverviewFigures of(const StorageInfo& storage, qint64 safeTotal, qint64 finalCut, qint64 trashTotal);
    /// Less than a tenth of a readable disk is free.
    static bool lowSpace(const StorageInfo& storage);

    /// A share as a fraction of the ring.
    double fraction(double bytes) const { return bytes / double(base); }
};

} // namespace tidora
