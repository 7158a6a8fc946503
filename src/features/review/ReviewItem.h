// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "core/Pane.h"
#include "core/Risk.h"

#include <QList>
#include <QString>
#include <optional>

namespace tidora {

/// One finding of a review; `id` is unique within its group. Value type.
struct ReviewItem {
    QString id;
    QString title;
    QString sub;
    /// After a partial clean-up, the sum of the remaining targets' sizes.
    qint64 size = 0;
    /// False when nothing on this system can tell the size: shown as such, never as 0.
    bool sizeKnown = true;
    Risk risk = Risk::safe;
    QString consequence;
    /// What cleaning the item moves; may be empty (an item only shown, or handled elsewhere).
    QList<CleanTarget> targets;
    bool selected = false;
    /// An installed application the review lists; removed through the application flow instead.
    std::optional<QString> appURL;
    bool infoOnly = false;
    /// The pane where the item is handled.
    std::optional<Pane> link;

    /// Shown but never chosen by the user.
    bool isInfo() const { return appURL.has_value() || infoOnly; }
    bool operator==(const ReviewItem&) const = default;
};

/// One group of findings shown by the review. Value type.
struct ReviewGroup {
    /// The accent a group is drawn in; the view turns it into a colour.
    enum class Tone { accent, teal, indigo, amber, purple, mint, blue, rose };

    QString id;
    QString title;
    QString sub;
    QString symbol;
    Tone color = Tone::accent;
    QList<ReviewItem> items;

    /// The items the user may choose, in item order.
    QList<ReviewItem> selectable() const;
    /// Sizes of the selected items as stored, informational ones included; nested targets of
    /// different items are not merged here (the store's totals do that).
    qint64 selectedSize() const;
    /// At least one selectable safe item, and every such item selected; other grades play no part.
    bool allSelected() const;
    /// At least one selectable item selected.
    bool anySelected() const;

    bool operator==(const ReviewGroup&) const = default;
};

/// One of the review's scan steps.
struct ReviewStep {
    enum class State { waiting, running, done };

    QString id;
    QString symbol;
    /// Already in the interface language.
    QString title;
    State state = State::waiting;
    /// Bytes found; stays 0 until the step reports a positive amount.
    qint64 found = 0;

    bool operator==(const ReviewStep&) const = default;
};

} // namespace tidora
