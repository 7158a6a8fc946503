#pragma once

#include "core/CleanRequest.h"

#include <QList>
#include <QString>

namespace tidora {

/// The leftovers of one removed application; its identity is `bundleID`.
struct Orphan {
    /// Lower-cased bundle identifier the paths belong to.
    QString bundleID;
    QString name;
    /// Re-creatable leftovers (caches, logs, window state …).
    QList<CleanTarget> files;
    /// The application's own data.
    QList<CleanTarget> kept;
    bool selected = false;
    bool dataSelected = false;

    /// The translated category of a leftover path ("앱 지원 파일", "캐시", …; "기타" for the rest).
    static QString label(const QString& path);

    bool operator==(const Orphan&) const = default;
};

} // namespace tidora
