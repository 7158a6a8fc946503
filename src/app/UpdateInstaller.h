// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateError.h"

#include <QString>

namespace tidora {

/// Puts a downloaded program in place of the running one and starts it again after this process.
/// `install` blocks (copies and verifies the file): run it off the main thread, except at quit.
namespace UpdateInstaller {

/// Copies `staged` to a new file beside `target` (same folder, so the swap is one rename), makes it
/// executable (0755), flushes it, checks that copy against the signature and length, and renames it
/// over `target`. A process already running the old file keeps it; the next start runs the new one.
/// On any failure `target` is left untouched and the copy removed.
UpdateError install(const QString& staged, const QString& target, const QString& publicKeyBase64,
                    const QString& signatureBase64, qint64 expectedLength);

/// Starts "/bin/sh" detached with a fixed script that waits until process `pid` has ended and then
/// runs `executable`. The path travels as an argument ("$1"), never as part of the script, so no
/// character in it can change the command. Returns whether the shell started.
bool relaunchAfterExit(const QString& executable, qint64 pid);

} // namespace UpdateInstaller
} // namespace tidora
