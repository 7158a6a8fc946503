// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LocText.h"

#include <QString>

namespace tidora {

/// The texts of a catalogue pane, already translated by whoever builds it (the symbol is a name).
struct CatalogConfig {
    QString title;
    QString subtitle;
    /// Symbol of the clean request and of its history entry.
    QString symbol;
    /// Title of the empty state when the store holds nothing.
    QString emptyTitle;
    LocText historyTitle;
    /// The application to close, named in the running warning; empty names the running ones found.
    QString appName;
};

} // namespace tidora
