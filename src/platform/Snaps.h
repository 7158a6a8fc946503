// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tidora {

/// Snaps read from their mount folder (/snap/<name>/current) and snapd's folder of snap files;
/// `snap` itself is never asked. Stateless; any thread.
namespace Snaps {

struct App {
    QString name;
    /// <snapRoot>/<name>.
    QString folder;
    QString revision;
    /// "version" of the snap's meta/snap.yaml; empty when it cannot be read.
    QString version;
    /// The installed snap file (<snapd>/snaps/<name>_<revision>.snap); empty when it is not there.
    QString snapFile;
};

/// Whether <snapRoot>/<name> holds a current revision.
bool isInstalled(const QString& snapRoot, const QString& name);
/// The snap `name`; nothing when it has no current revision.
std::optional<App> app(const QString& snapRoot, const QString& snapd, const QString& name);
/// The top-level "version:" of a snap.yaml text, quotes removed; empty when none.
QString yamlVersion(const QByteArray& snapYaml);

} // namespace Snaps

} // namespace tidora
