// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tidora::test {

class TestHome;

/// What may stand where one of Tidora's own files belongs, put there by whoever can write its folder:
/// a FIFO (a reader that waits on it waits for ever), a link to /dev/zero (a reader that reads it
/// whole never ends), links to the user's own file and to another user's (a writer that follows
/// them overwrites that file), a folder, a regular file far past any cap, and files whose content
/// someone else may have written: one that others can write and (where the test runs as root) one
/// another user owns. Each case plants its impostor and says what must come through untouched.
namespace Impostors {

struct Case {
    const char* what;
    /// True for the ones that are to be set aside, never read or replaced: all but the huge file.
    bool foreign;
    /// Puts the impostor at `path` in `home`; `hugeBytes` sizes the huge file (sparse: no blocks).
    std::function<void(TestHome& home, const QString& path, qint64 hugeBytes)> plant;
};

/// Every kind, in a fixed order.
QList<Case> all();

/// The user's file the links lead to, and its content; it must never change.
QString victimPath(const TestHome& home);
/// The other user's file one link leads to (owned by nobody when the test runs as root).
QString othersPath(const TestHome& home);
QByteArray victimContent();

/// Whether both linked files still hold what they held.
bool victimsUntouched(const TestHome& home);

/// The names in `folder` that start with `prefix` (what was set aside there), hidden and special
/// entries included.
QStringList namesStartingWith(const QString& folder, const QString& prefix);

/// Runs `work` on a thread of its own and waits for it. Should it hang on a FIFO at `path`, the FIFO
/// is opened for writing and closed again, which lets it go, and false comes back: the work would
/// have waited for ever.
bool finishesAlone(const std::function<void()>& work, const QString& path);

/// Peak memory of the process so far, in bytes.
qint64 peakMemory();

} // namespace Impostors

} // namespace tidora::test
