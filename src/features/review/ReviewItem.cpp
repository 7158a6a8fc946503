// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewItem.h"

#include <algorithm>

namespace tidora {

// Builds a new list of copies on each call, so changing a returned item leaves the group
// untouched.
QList<ReviewItem> ReviewGroup::selectable() const
{
    QList<ReviewItem> out;
    for (const ReviewItem& item : items)
        if (!item.isInfo())
            out << item;
    return out;
}

qint64 ReviewGroup::selectedSize() const
{
    qint64 sum = 0;
    for (const ReviewItem& item : items)
        if (item.selected)
            sum += item.size;
    return sum;
}

bool ReviewGroup::allSelected() const
{
    // Stays false when the loop skips all items, so an empty group or one without safe items
    // answers false instead of passing by default. Two safe items with one unselected answer false
    // as soon as the unselected one is met.
    bool anySafe = false;
    for (const ReviewItem& item : items) {
        if (item.isInfo() || item.risk != Risk::safe)
            continue;
        if (!item.selected)
            return false;
        anySafe = true;
    }
    return anySafe;
}

bool ReviewGroup::anySelected() const
{
    // Risk is not looked at, so one selected item that is not safe is enough here while it counts
    // for nothing in allSelected.
    return std::any_of(items.cbegin(), items.cend(),
                       [](const ReviewItem& item) { return !item.isInfo() && item.selected; });
}

} // namespace tidora
