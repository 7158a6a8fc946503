// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace tidora::test {

/// Another user swapping two entries of one folder over and over (renameat2 with RENAME_EXCHANGE),
/// as fast as it can, while the test does what is raced: the way someone who may write a folder
/// above the user's own swaps a thing of theirs in at any moment. Runs as the user nobody, so only
/// when the test runs as root with setpriv at hand (`available`); the entries and the folder must be
/// that user's to rename.
class Swapper {
public:
    /// Whether a swapper can run here; `why` says why not.
    static bool available(QString* why);

    /// Starts swapping `a` and `b` and returns once the first swap has been tried. With `linkTo`, `b`
    /// is kept a link of that user's to it: whatever else takes its name is moved out of the way and
    /// a new link made, and a link takes `a`'s name whenever the user has moved it away.
    Swapper(const QString& a, const QString& b, const QString& linkTo = {});
    /// Stops it, if `stop` was not called.
    ~Swapper();
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    /// Whether it started and is swapping.
    bool running() const { return m_running; }
    /// Stops it and waits for its end; how many swaps it made, -1 when it failed (its errors in `errors`).
    long stop(QString* errors = nullptr);

private:
    std::unique_ptr<QProcess> m_process;
    bool m_running = false;
};

} // namespace tidora::test
