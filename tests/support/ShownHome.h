// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace tidora::test {

/// A home that a screen tool draws and leaves as it found it, Mac-style or not. HOME and the XDG
/// folders point into it, but nothing is made there; Tidora's own settings and data are read from a
/// copy in a temporary folder (AppPaths::keepOwnFilesIn), so the language, text size and review
/// date a tool sets, and anything recorded while it draws, land in the copy. Restores the
/// environment when it goes. Main thread, one at a time.
class ShownHome {
public:
    explicit ShownHome(const QString& home);
    ~ShownHome();
    ShownHome(const ShownHome&) = delete;
    ShownHome& operator=(const ShownHome&) = delete;

    /// False when the copy could not be made; the tool should stop.
    bool isValid() const { return m_valid; }
    QString root() const { return m_root; }

private:
    QString m_root;
    QTemporaryDir m_own;
    bool m_valid = false;
    QHash<QByteArray, std::optional<QByteArray>> m_savedEnv;
};

} // namespace tidora::test
