// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/developer/CatalogItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace tidora {

/// The catalogue of developer-tool caches: fixed folders below the home folder, old device-support
/// versions and simulator devices. Stateless; blocks on the disk and on the simulator tool, so it runs
/// on the background pool. Every failure makes the catalogue smaller or more cautious, never an error.
namespace DevCatalog {

/// Content modification date of a path, links not followed; none when it cannot be read. Tests hand
/// in their own to reach dates the file system will not give.
using ModDate = std::function<std::optional<QDateTime>(const QString& path)>;

/// How old a device-support version or a simulator device must be before it counts as unused.
constexpr qint64 unusedAfterSeconds = 7'776'000; // 90 days
/// Limit for one run of the simulator tool; a tool that takes longer counts as failed.
constexpr int toolTimeoutMs = 30'000;

/// The whole catalogue, unmeasured, in display order (14 or 15 entries).
QList<CatalogItem> items();

/// The one device-support entry: every "*DeviceSupport" folder of Xcode, picking the versions that
/// are neither the newest of their folder nor used within 90 days. `modified` defaults to the file
/// system's dates.
QList<CatalogItem> deviceSupport(const ModDate& modified = {});
/// The version numbers a folder name carries ("iPhone15,2 17.0.1 (21A340)" → 17, 0, 1); empty for none.
QList<qint64> osVersion(const QString& name);

/// The simulator-device entries for the devices the simulator tool reports.
QList<CatalogItem> simulators();
/// The entries for a given live set; none stands for a tool that gave no answer.
QList<CatalogItem> simulators(std::optional<QSet<QString>> live, const ModDate& modified = {});
/// Whether the last path component has the shape of a device UDID (36 characters, 4 of them "-").
bool isUDID(const QString& path);

/// UDIDs of the devices the simulator tool reports as available; none when the tool is missing,
/// fails, hangs past `toolTimeoutMs` or prints something unexpected. Empty is a real answer.
std::optional<QSet<QString>> liveSimulators();
/// The simulator tool to run: below the developer folder the selection link names, else below the
/// default Xcode, else "simctl" on PATH (where a Linux machine or a test provides it).
std::optional<QString> simulatorTool(const QString& selectLink = QStringLiteral("/var/db/xcode_select_link"),
                                     const QString& xcodeDeveloper =
                                         QStringLiteral("/Applications/Xcode.app/Contents/Developer"));
/// Runs `tool list devices -j` (an argument list, standard error discarded) and reads its answer.
std::optional<QSet<QString>> runSimulatorTool(const QString& tool, int timeoutMs = toolTimeoutMs);
/// The live UDIDs of a device listing: an object whose "devices" maps names to lists of objects.
std::optional<QSet<QString>> parseDevices(const QByteArray& json);

} // namespace DevCatalog
} // namespace tidora
