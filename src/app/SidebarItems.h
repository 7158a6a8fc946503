// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QList>
#include <QString>
#include <optional>

namespace tidora {

class AppModel;

/// What the sidebar lists and what each row says, read from the model and its stores. No widgets;
/// main thread.
namespace SidebarItems {

struct Section {
    /// The Korean title (a translation key); empty for the group without a header.
    QString title;
    QList<Pane> panes;

    bool operator==(const Section&) const = default;
};

struct Row {
    bool busy = false;
    std::optional<QString> badge;

    bool operator==(const Row&) const = default;
};

/// The groups top to bottom. The optional panes appear when discovered or current; their group is
/// left out when none does. Settings has no row (the footer button opens it).
QList<Section> sections(const AppModel& model);
/// Whether the store behind `pane` is scanning, and the badge text summing up what it found.
Row row(Pane pane, const AppModel& model);
/// The review's progress (0…1) as a whole percentage, truncated: "33%".
QString percent(double progress);

} // namespace SidebarItems
} // namespace tidora
