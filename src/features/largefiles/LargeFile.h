// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidora {

/// One large file found in the home; told apart by its path. A value; only `selected` changes after
/// the scan made it.
struct LargeFile {
    /// The file as the scan found it, an absolute path spelled under the home as the home is spelled.
    QString url;
    /// The type's description in the interface language, else the extension in upper case (maybe empty).
    QString kind;
    /// Allocated bytes at scan time.
    qint64 size = 0;
    std::optional<QDateTime> created;
    std::optional<QDateTime> added;
    std::optional<QDateTime> lastUsed;
    /// `check` or `danger` by where the file lies, never `safe`.
    Risk risk = Risk::check;
    /// The application that owns the file; present exactly for files under ~/Library, which the pane
    /// lists but never offers.
    std::optional<QString> owner;
    bool selected = false;

    const QString& id() const { return url; }
    /// The last path component.
    QString name() const { return url.section(QLatin1Char('/'), -1); }
    /// The folder that holds the file.
    QString folder() const { return url.section(QLatin1Char('/'), 0, -2); }

    bool operator==(const LargeFile&) const = default;
};

} // namespace tidora
