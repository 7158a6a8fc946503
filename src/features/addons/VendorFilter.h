// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/MediaAddon.h"

#include <QList>
#include <QString>

namespace tidora {

/// The search of the makers tab: the query trimmed of spaces and tabs and lower-cased; a maker whose
/// name holds it keeps every item, any other keeps only the items whose names hold it, and a maker
/// left without items is dropped. An empty query keeps everything. Any thread.
QList<AddonVendor> filterVendors(const QList<AddonVendor>& vendors, const QString& query);

} // namespace tidora
