#pragma once

#include "core/TrashedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace tidora {

/// The blocking half of collecting screenshots into month folders: Pictures/<"스크린샷" in the
/// interface language>/yyyy-MM. Never overwrites: a taken name gets the next free variant, and a move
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

/// The collection folder's name from `word`, the interface word for "스크린샷": the key itself when
/// the word would not be exactly one path component (a "/", ".", ".." or an empty text).
QString folderName(const QString& word);
/// The user's Pictures folder (where the desktop keeps it, in any language, else ~/Pictures) plus the
/// folder name in the interface language. Main thread.
QString folder(const QString& home);
/// The month folder's name for a date: "yyyy-MM" in Western digits and the Gregorian calendar, in
/// the local time zone, whatever the interface language.
QString monthName(const QDateTime& date);

/// Moves each item, in order, into `collection`/monthName(date)/, under its own name when free and
/// otherwise the next free variant; the month folders are made as needed. Failures are counted.
Result run(const QList<Item>& items, const QString& collection, const Mover& mover);

} // namespace ShotCollect

} // namespace tidora
