// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/AddonLeftover.h"
#include "features/addons/MediaAddon.h"
#include "features/addons/TemplateIssue.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tidora {

/// What the cards of the video add-ons pane ask their pane to do. Main thread.
struct AddonCardActions {
    std::function<void(const QString& vendorId)> toggleVendor;
    std::function<void(const QList<MediaAddon>& items, const QString& title)> remove;
    std::function<void(const QString& path)> reveal;
    std::function<void(const QString& bundlePath)> openApp;
    std::function<void(const QString& manager, const QString& path)> toggleLeftover;
};

/// The cards of the three tabs, built from plain values. Names and paths are shown as plain text.
namespace AddonCards {

/// The property that names a row of the cards for the keyboard: a maker's id or a leftover's path.
inline constexpr char kRowKey[] = "addonRowKey";

/// The symbol of an add-on's kind.
QString kindSymbol(const AddonKind& kind);
/// A maker's card: its header (gradient tile, kind pills, count, size, chevron) and, only while open,
/// its item rows and, for a maker with several removable items that is not the generic group, a
/// button that removes them all.
QWidget* vendorCard(const AddonVendor& vendor, bool open, bool generic, qreal scale, const AddonCardActions& actions);
/// One removed manager's card with a tick box, the path and the size of each file.
QWidget* leftoverCard(const ManagerLeftovers& group, qreal scale, const AddonCardActions& actions);
/// One diagnosis finding: level symbol and pill, title, detail, fix and a Finder button.
QWidget* issueCard(const TemplateIssue& issue, qreal scale, const AddonCardActions& actions);

} // namespace AddonCards

} // namespace tidora
