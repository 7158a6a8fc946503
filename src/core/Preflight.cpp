#include "core/Preflight.h"

#include "core/Localization.h"
#include "platform/BundleInfo.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tidora::Preflight {

QString displayName(const RunningApps::App& app)
{
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const auto name = BundleInfo::string(app.bundlePath, key); name && !name->trimmed().isEmpty())
            return *name;
    }
    return app.bundleId;
}

QStringList runningApps(const QStringList& bundleIds, const RunningApps& running)
{
    QStringList names;
    QHash<QString, QString> nameOfBundle;
    const QSet<QString> ids(bundleIds.begin(), bundleIds.end());
    for (const QString& id : ids) {
        for (const RunningApps::App& app : running.withBundleId(id)) {
            auto it = nameOfBundle.find(app.bundlePath);
            if (it == nameOfBundle.end())
                it = nameOfBundle.insert(app.bundlePath, displayName(app));
            if (!names.contains(*it))
                names << *it;
        }
    }
    std::stable_sort(names.begin(), names.end());
    return names;
}

QStringList runningApps(const QStringList& bundleIds)
{
    return runningApps(bundleIds, RunningApps::snapshot());
}

QString sentence(const QStringList& names)
{
    return L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", names.join(QStringLiteral(", ")));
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
