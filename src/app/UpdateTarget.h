// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateEngine.h"

#include <QString>

namespace tidora {

/// Whether the updater may replace the program file: only when the user running it can write the
/// file and its folder (the update is swapped in by a rename there) and no Debian package owns it
/// (`dpkg-query -S`, through the tool runner). A package's file comes with the system's package
/// updates, and replacing it would fight the package manager. Blocking: run it on the background pool.
namespace UpdateTarget {

/// `user` when the program at `program` may be replaced, else `system`. A database that cannot
/// answer (dpkg-query present but failing) counts as `system`; a machine without dpkg-query has
/// no packages to ask about.
UpdateEngine::Ownership ownership(const QString& program);

} // namespace UpdateTarget
} // namespace tidora
