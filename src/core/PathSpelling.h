// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace tidora {

/// Writes paths found where folders really lie (links resolved) back the way the rest of the program
/// spells them: under the home as $HOME gives it, or under a linked folder's own name. The safety
/// guard, the stores' removal by path and "~" in the lists all compare those spellings. Value type;
/// any thread.
class PathSpelling {
public:
    /// Paths under the folder `home` resolves to, written under `home` (cleaned). A home that does
    /// not resolve maps nothing.
    static PathSpelling forHome(const QString& home);

    /// Paths under `real` (a resolved folder) are written under `spelled`; the first folder added
    /// that holds a path wins.
    void add(const QString& real, const QString& spelled);
    /// `path` written under the first folder that holds it (the folder itself or below it, never a
    /// sibling that merely shares the prefix); unchanged when none does.
    QString spell(const QString& path) const;

private:
    struct Root {
        QString real;
        QString spelled;
    };
    QList<Root> m_roots;
};

} // namespace tidora
