// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <optional>

namespace tidora {

/// One place of the navigation trail: a pane and, inside the review pane, the open group.
struct Place {
    Pane pane = Pane::overview;
    std::optional<QString> group;

    bool operator==(const Place&) const = default;
};

} // namespace tidora
