// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <optional>

namespace tidora {

class DirReader;

/// What a search looks for. Every condition that is set must hold; a predicate with none matches
/// nothing. Symbolic links never match.
struct SpotPredicate {
    std::optional<qint64> minSize; ///< regular files whose length (not allocation) is at least this
    QString nameSuffix;            ///< names ending with this text, case-insensitively
    QString bundleId;              ///< bundles whose identifier equals this, case-insensitively

    static SpotPredicate sizeAtLeast(qint64 bytes);
    static SpotPredicate nameEndsWith(const QString& suffix);
    static SpotPredicate bundleIdentifier(const QString& id);

    bool isEmpty() const { return !minSize && nameSuffix.isEmpty() && bundleId.isEmpty(); }
};

/// The search that stands in for Spotlight: a parallel walk of the scopes applying the predicate.
/// Links are not followed and kernel file systems are not entered. As Spotlight, it neither returns
/// nor walks hidden items (a name starting with a dot), so nothing inside a hidden folder either;
/// a scope itself may be hidden. Names that are not valid UTF-8 are never returned (they could not
/// be moved by the path we would hand out).
namespace Spot {

inline constexpr std::chrono::milliseconds kTimeLimit{60000};

/// The user's home folder.
QStringList homeScope();
/// The local computer: the home and the places where a Mac keeps applications and user files, and
/// where a Linux desktop mounts volumes (/media/$USER, /run/media/$USER, /mnt).
QStringList computerScope();

/// Blocking; any thread. Stops early, with what it has, once `stop` turns true. Sorted paths.
QStringList search(const SpotPredicate& predicate, const QStringList& scopes, const std::atomic<bool>* stop = nullptr,
                   const DirReader* reader = nullptr);

/// Main thread. Answers when the walk ends or after `limit` with what was found so far, whichever
/// comes first; never fails (no scope that exists: an empty list at once).
QCoro::Task<QStringList> query(SpotPredicate predicate, QStringList scopes,
                               std::chrono::milliseconds limit = kTimeLimit, const DirReader* reader = nullptr);

} // namespace Spot

} // namespace tidora
