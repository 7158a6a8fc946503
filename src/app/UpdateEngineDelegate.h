// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Appcast.h"

#include <QString>
#include <functional>
#include <optional>

namespace tidora {

/// What the update engine asks and tells its owner. Every call arrives on the main thread.
class UpdateEngineDelegate {
public:
    virtual ~UpdateEngineDelegate() = default;

    /// A feed address that overrides the bundle's; nothing keeps the bundle's.
    virtual std::optional<QString> feedUrlString() { return std::nullopt; }
    /// A release newer than the running one is listed and acceptable.
    virtual void didFindValidUpdate(const AppcastItem& item) = 0;
    /// The feed lists nothing newer.
    virtual void didNotFindUpdate() = 0;
    /// `item` is downloaded and verified. Answer whether to install it when the application quits;
    /// `installNow` installs it at once and relaunches (it may be kept and run later, or never).
    virtual bool willInstallUpdateOnQuit(const AppcastItem& item, std::function<void()> installNow) = 0;
    /// Asked just before an immediate installation and relaunch. Answer true to wait: the engine then
    /// goes on only when `resume` runs.
    virtual bool shouldPostponeRelaunch(const AppcastItem& item, std::function<void()> resume) = 0;
};

} // namespace tidora
