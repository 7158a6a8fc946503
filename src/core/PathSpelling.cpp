// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PathSpelling.h"

#include <QDir>
#include <QFileInfo>

namespace tidora {

// Rewrites resolved paths to the spelling the program uses, by swapping a known root at the front
// of the path.
PathSpelling PathSpelling::forHome(const QString& home)
{
    PathSpelling spelling;
    const QString spelled = QDir::cleanPath(home);
    // Empty when the folder does not exist.
    const QString real = QFileInfo(spelled).canonicalFilePath();
    if (!real.isEmpty())
        spelling.add(real, spelled);
    return spelling;
}

void PathSpelling::add(const QString& real, const QString& spelled)
{
    m_roots.append({real, spelled});
}

QString PathSpelling::spell(const QString& path) const
{
    for (const Root& r : m_roots) {
        if (path == r.real)
            return r.spelled;
        // "/" as a root already ends in the separator.
        const qsizetype cut = r.real.endsWith(QLatin1Char('/')) ? r.real.size() - 1 : r.real.size();
        // With "/vol/home/u" spelled "/home/u", cut is 11: "/vol/home/u/x" becomes "/home/u/x",
        // while "/vol/home/u2" fails the separator test.
        if (path.startsWith(r.real) && path.size() > cut && path.at(cut) == QLatin1Char('/'))
            return r.spelled + path.mid(cut);
    }
    return path;
}

} // namespace tidora
