// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/RunningApps.h"

#include <QString>

namespace tidora {

/// An application whose running keeps something in place: how its processes are recognised, and the
/// name a user knows it by. A bundle needs only its identifier (it names itself); a Linux
/// application is recognised by what runs (its program or script, Flatpak, snap, AppImage or
/// executable name) and named by the owner that found it. Value type; any thread.
struct RunningOwner {
    RunningOwner() = default;
    /// A bundle by its identifier; implicit, as most owners are given that way.
    RunningOwner(QString bundleId) { match.bundleId = std::move(bundleId); }
    RunningOwner(QString name, RunningApps::Match match) : name(std::move(name)), match(std::move(match)) {}

    /// Shown when it runs; empty: the bundle's own name, else the running program's.
    QString name;
    RunningApps::Match match;

    bool operator==(const RunningOwner&) const = default;
};

} // namespace tidora
