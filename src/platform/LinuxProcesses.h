#pragma once

#include <QSet>
#include <QString>

namespace tidora {

/// The names by which the user's running Linux programs are known, read once from /proc: each
/// process's executable file name, the snap it runs from (/snap/<name>/…) and the Flatpak
/// application whose sandbox it runs in (its .flatpak-info). All lowercased. A process whose
/// details cannot be read (another user's) adds nothing. Any thread.
namespace LinuxProcesses {

QSet<QString> names(const QString& procRoot = QStringLiteral("/proc"));

/// The Flatpak application id in a .flatpak-info text; empty when it names none.
QString flatpakId(const QByteArray& info);

} // namespace LinuxProcesses

} // namespace tidora
