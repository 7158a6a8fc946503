// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tidora::test {

/// One process as /proc shows it, for RunningApps::snapshot(procRoot): every empty field is left
/// out, as for a process whose details cannot be read.
struct FakeProcess {
    int pid = 0;
    /// Where the `exe` link points.
    QString exe;
    QStringList argv;
    /// Where the `cwd` link points.
    QString cwd;
    /// NAME=value entries.
    QStringList environ;
    /// The Flatpak whose sandbox it runs in (its root's .flatpak-info).
    QString flatpakId;
    /// The control group line, e.g. "0::/user.slice/…/snap.discord.discord-1.scope".
    QString cgroup;
};

/// Writes `process` under the home's "proc" folder and returns that folder, the root to snapshot.
QString fakeProcess(TestHome& home, const FakeProcess& process);

} // namespace tidora::test
