// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Flatpak installations read from their own folders (`flatpak` itself is never needed): an
/// installation root holds app/<id>/current, which leads to the active deployment with its metadata
/// and files. Stateless; any thread.
namespace Flatpaks {

struct App {
    QString id;
    /// <root>/app/<id>: what the installation keeps of the application.
    QString folder;
    /// The active deployment (<root>/app/<id>/current/active), its links resolved.
    QString deployment;
    /// The newest release in the application's own metainfo; empty when it has none.
    QString version;
    /// The program the application starts ("command" of its metadata), inside the deployment.
    QString command;
};

/// The applications installed in `root` with an active deployment, by id.
QList<App> installed(const QString& root);
/// Whether `id` has an active deployment in `root`.
bool isInstalled(const QString& root, const QString& id);
/// The application `id` of `root`; nothing when it has no active deployment.
std::optional<App> app(const QString& root, const QString& id);
/// The newest release version in an AppStream metainfo text; empty when none, or when the text
/// declares entities (see `SafeXml`).
QString releaseVersion(const QByteArray& metainfo);
/// The application id a sandbox's ".flatpak-info" names (its [Application] name); empty when none.
QString sandboxAppId(const QByteArray& flatpakInfo);

} // namespace Flatpaks

} // namespace tidora
