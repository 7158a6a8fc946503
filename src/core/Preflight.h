// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RunningOwner.h"
#include "platform/RunningApps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Checks made before a clean-up moves anything: which of the given applications are open.
/// Stateless; any thread. Each call without a snapshot reads the running applications once; a caller
/// asking several questions in one pass takes one snapshot and hands it to each.
namespace Preflight {

/// Display names of the running applications with these bundle identifiers, each name once,
/// sorted by plain text comparison; empty when none runs. An application whose bundle names
/// nothing is listed by its identifier.
QStringList runningApps(const QStringList& bundleIds, const RunningApps& running);
QStringList runningApps(const QStringList& bundleIds);
/// The same for owners of any kind: an owner that runs is listed by its own name, else by the name
/// its running bundle or program gives.
QStringList runningApps(const QList<RunningOwner>& owners, const RunningApps& running);

/// The name the bundle gives itself, else its identifier; for a process of no bundle, its Flatpak,
/// snap or executable's name.
QString displayName(const RunningApps::App& app);

/// The sentence asking to quit the running ones first, or nothing when none of them runs.
std::optional<QString> message(const QStringList& bundleIds, const RunningApps& running);
std::optional<QString> message(const QStringList& bundleIds);
std::optional<QString> message(const QList<RunningOwner>& owners, const RunningApps& running);

/// The sentence for names already found (joined by ", ").
QString sentence(const QStringList& names);

} // namespace Preflight

} // namespace tidora
