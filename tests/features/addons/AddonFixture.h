// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/AddonScan.h"

#include "support/TestHome.h"

#include <QVariantMap>

namespace tidora::test {

/// The scan's places inside a fixture home: the computer's top folder is "sys" in the home.
inline AddonScan::Places addonPlaces(const TestHome& h)
{
    return {h.root(), h.path(QStringLiteral("sys"))};
}

/// A plug-in bundle (an FxPlug, a MediaCore plug-in) with an identifier and some data.
inline QString plugBundle(TestHome& h, const QString& rel, const QString& bundleId, qint64 bytes = 8192)
{
    h.plist(rel + QStringLiteral("/Contents/Info.plist"),
            QVariantMap{{QStringLiteral("CFBundleIdentifier"), bundleId}});
    h.file(rel + QStringLiteral("/Contents/MacOS/plugin"), bytes);
    return h.path(rel);
}

/// The names of a list of add-ons, in order.
inline QStringList addonNames(const QList<MediaAddon>& addons)
{
    QStringList out;
    for (const MediaAddon& a : addons)
        out << a.name;
    return out;
}

} // namespace tidora::test
