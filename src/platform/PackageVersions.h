#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace tidora {

/// The installed versions of Debian packages, from one run of dpkg-query through the tool runner: the
/// "installed version" a downloaded .deb is compared with. Blocking; call it off the main thread.
namespace PackageVersions {

/// Package name → version, for those of `packages` that are installed; nothing when dpkg-query is
/// absent, cannot start or outlives `limit`. Names that are no package names are not asked about.
std::optional<QHash<QString, QString>> installed(const QStringList& packages,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(30));
/// The same from dpkg-query's output ("name\tstatus\tversion" lines).
QHash<QString, QString> parse(const QByteArray& output);
/// The package a .deb file is named after ("code_1.90.2-1_amd64.deb" → "code"); empty when the name
/// is not of that shape.
QString debPackage(const QString& fileName);

} // namespace PackageVersions

} // namespace tidora
