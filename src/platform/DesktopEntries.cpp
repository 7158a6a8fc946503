// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QSet>

namespace tidora::DesktopEntries {

namespace {

// Sub-folders of applications folders are one or two levels deep in practice ("kde4/").
constexpr int kMaxDepth = 4;

void walk(const QString& root, const QString& dir, int depth, QList<File>& out)
{
    const QDir d(dir);
    for (const QString& name : d.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = dir + QLatin1Char('/') + name;
        out << File{DesktopEntry::fileId(root, path), path, root};
    }
    if (depth >= kMaxDepth)
        return;
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        walk(root, dir + QLatin1Char('/') + sub, depth + 1, out);
}

} // namespace

QList<File> filesIn(const QString& folder)
{
    QList<File> out;
    walk(QDir::cleanPath(folder), QDir::cleanPath(folder), 0, out);
    return out;
}

QList<File> files(const QStringList& folders)
{
    QList<File> out;
    QSet<QString> seen;
    for (const QString& folder : folders)
        for (File& f : filesIn(folder))
            if (!seen.contains(f.id)) {
                seen.insert(f.id);
                out << std::move(f);
            }
    return out;
}

} // namespace tidora::DesktopEntries
