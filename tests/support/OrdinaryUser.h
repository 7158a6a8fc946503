// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <sys/types.h>

namespace tidora::test {

/// The user ("nobody") that a test running as root drops to, so permissions are really checked.
constexpr uid_t kNobody = 65534;

/// A folder that user can walk into, for fixtures handed to it: the test root when every folder
/// above it lets others through, else a folder of ours in the system's temporary folder (a checkout
/// inside a private folder, mode 0700, is out of that user's reach). Empty when there is none;
/// `why` then names the folder that blocks the way.
QString ordinaryUserRoot(QString* why = nullptr);

/// The running test program at a path that user can reach and run: itself when every folder above it
/// lets others through, else a link to it (a copy across file systems) in `ordinaryUserRoot`, removed
/// when this process ends. Empty when there is none; `why` then says why.
QString ordinaryUserProgram(QString* why = nullptr);

/// A file a child run as that user reads (a fixture of the checkout, e.g. the offscreen screens), at a
/// path it can read: the file itself when it can, else a copy in `ordinaryUserRoot` (mode 0644),
/// removed when this process ends. Empty when there is none; `why` then says why.
QString ordinaryUserFile(const QString& file, QString* why = nullptr);

} // namespace tidora::test
