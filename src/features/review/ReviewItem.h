#pragma once

#include "core/CleanRequest.h"
#include "core/Pane.h"
#include "core/Risk.h"

#include <QList>
#include <QString>
#include <optional>

namespace tidora {

/// One finding of a review; `id` is unique within its group.
struct ReviewItem {
    QString id;
    QString title;
    QString sub;
    /// After a partial clean-up, the sum of the remaining targets' sizes.
    qint64 size = 0;
    Risk risk = Risk::safe;
    QString consequence;
    QList<CleanTarget> targets;
    bool selected = false;
    /// An installed application the review lists; removed through the application flow instead.
    std::optional<QString> appURL;
    bool infoOnly = false;
    std::optional<Pane> link;

    bool isInfo() const { return appURL.has_value() || infoOnly; }
    bool operator==(const ReviewItem&) const = default;
};

/// One group of findings shown by the review.
struct ReviewGroup {
    QString id;
    QString title;
    QString sub;
    QString symbol;
    QList<ReviewItem> items;

    bool operator==(const ReviewGroup&) const = default;
};

/// One of the review's scan steps.
struct ReviewStep {
    enum class State { waiting, running, done };

    QString id;
    QString symbol;
    QString title;
    State state = State::waiting;
    qint64 found = 0;

    bool operator==(const ReviewStep&) const = default;
};

} // namespace tidora
