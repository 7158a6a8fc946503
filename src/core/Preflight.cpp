// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Preflight.h"

#include "core/Localization.h"
#include "platform/BundleInfo.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tidora::Preflight {

// Finds which of the given applications are open and turns their names into one sentence asking
// the user to quit them. The overloads that take identifiers wrap each one in an owner and end in
// the owner version, which collects names from a single snapshot; message() gives nothing for an
// empty list and otherwise hands it to sentence(). A process whose owner has no name is named by
// its bundle, then by identifier, Flatpak or snap, and at last by the file name of its executable.
QString displayName(const RunningApps::App& app)
{
    if (!app.bundlePath.isEmpty())
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
            // A key that is present but blank counts as no name, so the next key or the identifier
            // gets its turn.
            if (const auto name = BundleInfo::string(app.bundlePath, key); name && !name->trimmed().isEmpty())
                return *name;
        }
    for (const QString* name : {&app.bundleId, &app.flatpakId, &app.snap})
        if (!name->isEmpty())
            return *name;
    // Without a slash lastIndexOf gives -1, and mid(0) keeps the whole text.
    return app.exe.mid(app.exe.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList runningApps(const QList<RunningOwner>& owners, const RunningApps& running)
{
    QStringList names;
    // A bundle's name is read from its Info.plist once, however many of its processes run.
    QHash<QString, QString> nameOfBundle;
    QList<RunningOwner> asked;
    for (const RunningOwner& owner : owners) {
        // Owners are equal when both name and match are, so one given twice is looked up once.
        if (asked.contains(owner))
            continue;
        asked << owner;
        for (const RunningApps::App& app : running.instances(owner.match)) {
            QString name = owner.name;
            if (name.isEmpty() && app.bundlePath.isEmpty()) {
                name = displayName(app);
            } else if (name.isEmpty()) {
                auto it = nameOfBundle.find(app.bundlePath);
                if (it == nameOfBundle.end())
                    it = nameOfBundle.insert(app.bundlePath, displayName(app));
                name = *it;
            }
            // Several processes of one application, or two owners sharing a name, give one entry.
            if (!names.contains(name))
                names << name;
        }
    }
    std::stable_sort(names.begin(), names.end());
    return names;
}

QStringList runningApps(const QStringList& bundleIds, const RunningApps& running)
{
    QList<RunningOwner> owners;
    for (const QString& id : bundleIds)
        owners << RunningOwner(id);
    return runningApps(owners, running);
}

QStringList runningApps(const QStringList& bundleIds)
{
    return runningApps(bundleIds, RunningApps::snapshot());
}

QString sentence(const QStringList& names)
{
    return L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", names.join(QStringLiteral(", ")));
}

std::optional<QString> message(const QList<RunningOwner>& owners, const RunningApps& running)
{
    const QStringList names = runningApps(owners, running);
    if (names.isEmpty())
        return std::nullopt;
    return sentence(names);
}

std::optional<QString> message(const QStringList& bundleIds, const RunningApps& running)
{
    const QStringList names = runningApps(bundleIds, running);
    if (names.isEmpty())
        return std::nullopt;
    return sentence(names);
}

std::optional<QString> message(const QStringList& bundleIds)
{
    return message(bundleIds, RunningApps::snapshot());
}

} // namespace tidora::Preflight
