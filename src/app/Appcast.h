// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace tidora {

/// One release in an update feed: the build number it is compared by, the version shown to people,
/// and its download with the expected size and Ed25519 signature (both as the feed states them).
struct AppcastItem {
    QString version;        // build number, compared with the running CFBundleVersion
    QString displayVersion; // e.g. "2.1"; the build number when the feed gives none
    QUrl url;               // the download, resolved against the feed's address
    qint64 length = 0;      // 0 when the feed does not say
    QString edSignature;    // base64; empty when the feed gives none

    bool operator==(const AppcastItem&) const = default;
};

/// Reading an RSS update feed ("appcast") with enclosure items. Pure functions; any thread.
namespace Appcast {

/// The items of `xml`, or nothing when it is not well-formed RSS. Items without an enclosure or a
/// build number are left out; relative download addresses are resolved against `feedUrl`.
std::optional<QList<AppcastItem>> parse(const QByteArray& xml, const QUrl& feedUrl);

/// Numeric, component by component ("1.10" > "1.9", "2" == "2.0"); -1, 0 or 1. A component counts
/// by its leading digits, so "3b2" compares as 3.
int compareVersions(const QString& a, const QString& b);

/// The item with the highest build number above `currentVersion`, if any.
std::optional<AppcastItem> newest(const QList<AppcastItem>& items, const QString& currentVersion);

} // namespace Appcast
} // namespace tidora
