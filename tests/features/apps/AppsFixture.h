// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "platform/Metadata.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QStringList>
#include <memory>

namespace tidora::test {

/// Dates the file system cannot be made to hold; everything else absent.
class FakeMetadata : public Metadata {
public:
    QHash<QString, QDateTime> added;
    QHash<QString, QDateTime> used;

    std::optional<QDateTime> dateAdded(const QString& path) const override { return find(added, path); }
    std::optional<QDateTime> lastUsed(const QString& path) const override { return find(used, path); }
    QStringList whereFroms(const QString&) const override { return {}; }
    std::optional<QByteArray> quarantine(const QString&) const override { return std::nullopt; }
    std::optional<bool> isScreenCapture(const QString&) const override { return std::nullopt; }

private:
    static std::optional<QDateTime> find(const QHash<QString, QDateTime>& map, const QString& path)
    {
        // An absent path yields nullopt, so a test sets only the dates it cares about and every
        // other path reads as having none.
        const auto it = map.constFind(path);
        return it == map.constEnd() ? std::nullopt : std::optional(*it);
    }
};

/// A record without touching the disk.
inline InstalledApp appRecord(const QString& path, const QString& bundleID = {}, std::optional<qint64> size = {})
{
    InstalledApp a;
    a.url = path;
    // The last path segment without ".app" becomes the name: "/Applications/Trip Planner.app"
    // gives "Trip Planner".
    a.name = path.section(QLatin1Char('/'), -1).remove(QStringLiteral(".app"));
    // Without an identifier one is derived from the name, spaces included: "Pixel Paint" gets
    // "com.example.pixel paint".
    a.bundleID = bundleID.isEmpty() ? QStringLiteral("com.example.") + a.name.toLower() : bundleID;
    a.size = size;
    return a;
}

/// Measurements the test answers one by one, in the order they were asked for.
struct Measurer {
    QStringList asked;
    QList<std::shared_ptr<QPromise<qint64>>> pending;

    std::function<QFuture<qint64>(const QString&)> sizer()
    {
        // The closure holds a pointer to this object, so the Measurer must stay where it is for as
        // long as a store may ask for sizes.
        return [this](const QString& path) {
            asked << path;
            auto promise = std::make_shared<QPromise<qint64>>();
            promise->start();
            // Kept so that pending[i] always belongs to asked[i]; the shared pointer is needed
            // because a QPromise can be moved but not copied.
            pending << promise;
            return promise->future();
        };
    }
    void answer(qsizetype index, qint64 bytes)
    {
        // The result has to go in before finish(), since a finished promise takes no more results.
        // The index must be one that was already asked for.
        pending[index]->addResult(bytes);
        pending[index]->finish();
    }
};

} // namespace tidora::test
