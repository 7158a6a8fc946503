// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Icons.h"

#include "platform/AppIconHints.h"
#include "platform/AppSources.h"
#include "platform/BundleInfo.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

namespace tidora::Icons {

namespace {
// The icon file an application bundle names in its Info.plist, if it has one.
QString bundleIconFile(const QString& bundle)
{
    QString name = BundleInfo::string(bundle, "CFBundleIconFile").value_or(QString());
    // Only a plain file name inside Resources: the bundle is outside input.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".icns");
    const QString file = bundle + QStringLiteral("/Contents/Resources/") + name;
    return QFileInfo(file).isFile() ? file : QString();
}

// A desktop entry's icon: a file of its own, else a name of the icon theme (the user's, the
// system's, the Flatpak exports'), else a picture of that name among the old pixmaps.
QIcon entryIcon(const QString& hint)
{
    if (hint.isEmpty())
        return {};
    if (hint.startsWith(QLatin1Char('/'))) {
        // Another product's file: a regular one of icon size only, so a FIFO or a huge file in its
        // place can neither block nor flood the reader.
        const QFileInfo file(hint);
        if (!file.isFile() || file.size() > 16 * 1024 * 1024)
            return {};
        QIcon icon(hint);
        return icon.pixmap(32).isNull() ? QIcon() : icon;
    }
    if (hint.contains(QLatin1Char('/')))
        return {};
    static const bool searchable = [] {
        const AppSources s = AppSources::current();
        QStringList paths = QIcon::themeSearchPaths();
        QStringList pixmaps;
        QStringList dataDirs{s.dataHome, s.flatpakUser + QStringLiteral("/exports/share"),
                             s.flatpakSystem + QStringLiteral("/exports/share")};
        dataDirs << s.dataDirs;
        for (const QString& dir : dataDirs) {
            if (!paths.contains(dir + QStringLiteral("/icons")))
                paths << dir + QStringLiteral("/icons");
            pixmaps << dir + QStringLiteral("/pixmaps");
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("hicolor"));
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() + pixmaps);
        return true;
    }();
    Q_UNUSED(searchable)
    QIcon icon = QIcon::fromTheme(hint);
    if (!icon.isNull() && !icon.pixmap(32).isNull())
        return icon;
    // A desktop without a theme of its own still has hicolor's folders: the largest picture there.
    for (const QString& base : QIcon::themeSearchPaths()) {
        for (const char* size : {"scalable", "512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32"}) {
            for (const char* ext : {".svg", ".png"}) {
                const QString file = base + QStringLiteral("/hicolor/") + QLatin1String(size) +
                                     QStringLiteral("/apps/") + hint + QLatin1String(ext);
                if (QFileInfo(file).isFile()) {
                    QIcon found(file);
                    if (!found.pixmap(32).isNull())
                        return found;
                }
            }
        }
    }
    return {};
}

QIcon lookUp(const QString& path)
{
    // A Linux application: the icon its desktop entry names, or the neutral application symbol.
    if (const auto hint = AppIconHints::of(path)) {
        const QIcon icon = entryIcon(*hint);
        return icon.isNull() ? Symbols::icon(QStringLiteral("app.fill"), SystemColors::gray()) : icon;
    }
    const QFileInfo info(path);
    // An application row may name a bundle this Mac does not have: it still shows an application.
    const bool bundle = info.suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0;
    if (bundle) {
        const QString file = info.isDir() ? bundleIconFile(path) : QString();
        if (!file.isEmpty()) {
            QIcon icon(file);
            if (!icon.pixmap(32).isNull())
                return icon;
        }
        // Without its own icon an application shows the neutral application symbol.
        return Symbols::icon(QStringLiteral("app.fill"), SystemColors::gray());
    }
    // The toolkit's own file bitmaps belong to no look of ours: a folder or a document symbol.
    if (info.isDir())
        return Symbols::icon(QStringLiteral("folder.fill"), SystemColors::blue());
    return Symbols::icon(QStringLiteral("doc.fill"), SystemColors::gray());
}

QHash<QString, QIcon>& kept()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

QStringList& queued()
{
    static QStringList paths;
    return paths;
}

void prefetchOne()
{
    QStringList& paths = queued();
    while (!paths.isEmpty()) {
        const QString path = paths.takeFirst();
        if (!isKept(path)) {
            of(path);
            break;
        }
    }
    if (!paths.isEmpty())
        QTimer::singleShot(0, qApp, &prefetchOne);
}
} // namespace

QIcon of(const QString& path)
{
    QHash<QString, QIcon>& cache = kept();
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, lookUp(path));
    return *it;
}

bool isKept(const QString& path)
{
    return kept().contains(path);
}

void prefetch(const QStringList& paths)
{
    const bool idle = queued().isEmpty();
    queued() << paths;
    if (idle && !queued().isEmpty())
        QTimer::singleShot(0, qApp, &prefetchOne);
}

} // namespace tidora::Icons
