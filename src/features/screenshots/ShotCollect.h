// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TrashedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace tidora {

/// The blocking half of collecting screenshots into month folders: <the desktop's screenshots
/// folder>/yyyy-MM. Never overwrites: a taken name gets the next free variant, and a move
/// that fails leaves its file where it was. Runs on the background pool; touches no store.
namespace ShotCollect {

/// What a move needs of one screenshot.
struct Item {
    QString url;
    QDateTime date;
    qint64 size = 0;
};

struct Result {
    /// In input order; `trashed` is the new path in the month folder.
    QList<TrashedFile> moved;
    int failed = 0;
};

/// Moves `from` to `to` without replacing anything; 0 or an errno value (EEXIST: the name is taken).
using Mover = std::function<int(const QString& from, const QString& to)>;

/// The folder the desktop already keeps screenshots in (CaptureFolder::forCollecting), so collected
/// ones do not start a second one beside it. Reads the home's settings; any thread.
QString folder(const QString& home);
/// How texts name that folder: below the home without "~/" ("Bilder/Bildschirmfotos"), elsewhere
/// with the home written as "~".
QString shownName(const QString& folder, const QString& home);
/// The month folder's name for a date: "yyyy-MM" in Western digits and the Gregorian calendar, in
/// the local time zone, whatever the interface language.
QString monthName(const QDateTime& date);

/// Moves each item, in order, into `collection`/monthName(date)/, under its own name when free and
/// otherwise the next free variant; the month folders are made as needed. Failures are counted.
Result run(const QList<Item>& items, const QString& collection, const Mover& mover);

} // namespace ShotCollect

} // namespace tidora
