#pragma once

#include <QLoggingCategory>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcGuard)

namespace tidora {

/// The last check before anything moves: whether one path may go to the Trash. Every target of a
/// clean-up passes it again just before the move, off the main thread. Pure apart from reading the
/// home folder, symbolic links on the way and, for a path ending in ".app", that bundle's identifier;
/// any thread. The reason is short English for the log, never shown to the user.
namespace SafetyGuard {

/// Nothing when `path` may be moved, else the reason. `removingApps` holds the bundle identifiers of
/// the applications the same request removes (their own Apple data may then go too).
std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps = {});

/// The form every rule tests: cleaned, the parent folder's links resolved (a link is judged by where
/// it lies, not by what it points to), no trailing slash.
QString normalized(const QString& path);

/// The lists the rules use, for the home path `home` (normalized).
QStringList protectedFolders(const QString& home);
QStringList forbiddenZones(const QString& home);
QStringList appleCacheExceptions(const QString& home);
const QSet<QString>& standardLibraryFolders();

/// Tidora's own bundle identifier: a bundle carrying it is Tidora itself and never moved.
QString ownBundleId();

/// The line the cleaning flow writes for every target the guard keeps.
void logKept(const QString& path, const QString& reason);

} // namespace SafetyGuard

} // namespace tidora
