// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileOwner.h"

#include "core/Localization.h"
#include "features/apps/AppIndex.h"
#include "features/downloads/DownloadsStore.h"

#include <QStringList>

namespace tidora::LargeFileOwner {

namespace {
// Library folders whose next component names an application.
const QStringList kAppFolders{QStringLiteral("Application Support"), QStringLiteral("Caches"),
                              QStringLiteral("Containers"),          QStringLiteral("Group Containers"),
                              QStringLiteral("Preferences"),         QStringLiteral("Saved Application State"),
                              QStringLiteral("HTTPStorages"),        QStringLiteral("WebKit")};
// Folders of makers whose next component names the product.
const QStringList kVendors{QStringLiteral("Google"), QStringLiteral("Adobe"), QStringLiteral("Microsoft"),
                           QStringLiteral("JetBrains"), QStringLiteral("Mozilla")};

std::optional<QString> fixedOwner(const QString& first)
{
    if (first == QLatin1String("Android"))
        return QStringLiteral("Android Studio");
    if (first == QLatin1String("Developer"))
        return QStringLiteral("Xcode");
    if (first == QLatin1String("Mail"))
        return L("메일");
    if (first == QLatin1String("Messages"))
        return L("메시지");
    if (first == QLatin1String("Mobile Documents"))
        return QStringLiteral("iCloud");
    return std::nullopt;
}

} // namespace

QString named(const QString& component, const AppIndex& apps)
{
    if (component.contains(QLatin1Char('.')))
        if (const InstalledApp* app = apps.byIdentifier(component)) {
            const QString bundle = app->url.section(QLatin1Char('/'), -1);
            const qsizetype dot = bundle.lastIndexOf(QLatin1Char('.'));
            return dot > 0 ? bundle.left(dot) : bundle;
        }
    return QString(component).remove(QStringLiteral(".app"));
}

QString ofAppData(const QString& owner, const AppIndex& apps)
{
    if (const InstalledApp* app = apps.byIdentifier(owner))
        return app->kind == AppKind::bundle ? named(owner, apps) : app->name;
    // Fewer letters than three name no application.
    if (const QString letters = DownloadsStore::norm(owner); letters.size() > 2)
        for (const InstalledApp& app : apps.apps())
            if (DownloadsStore::norm(app.name) == letters)
                return app.name;
    return owner;
}

QString of(const QString& path, const QString& home, const AppIndex& apps)
{
    const QString library = home + QStringLiteral("/Library");
    // The character after "Library" is dropped unseen: it is the separator, or the rest of a
    // sibling's name ("Library Old") that the prefix test let in.
    const QStringList parts = path.mid(library.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("macOS");
    const QString& first = parts.first();
    if (kAppFolders.contains(first)) {
        if (parts.size() == 1)
            return first;
        const QString& second = parts.at(1);
        if (parts.size() == 2 || !kVendors.contains(second))
            return named(second, apps);
        return second + QLatin1Char(' ') + named(parts.at(2), apps);
    }
    return fixedOwner(first).value_or(first);
}

const InstalledApp* appFor(const QString& owner, const QList<InstalledApp>& apps)
{
    for (const InstalledApp& app : apps) {
        // An empty name would end every owner; a bare suffix would let "Note" claim "Keynote".
        if (app.name.isEmpty())
            continue;
        const qsizetype cut = owner.size() - app.name.size() - 1;
        const bool afterSpace = cut >= 0 && owner.at(cut) == QLatin1Char(' ') && owner.endsWith(app.name);
        if (afterSpace || app.name.compare(owner, Qt::CaseInsensitive) == 0)
            return &app;
    }
    return nullptr;
}

} // namespace tidora::LargeFileOwner
