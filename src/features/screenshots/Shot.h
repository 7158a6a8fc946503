// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace tidora {

/// One screenshot or screen recording; told apart by its path.
struct Shot {
    /// The file, as an absolute, cleaned path.
    QString url;
    /// When the file came into being (CreationDate); the scan's time when that cannot be read.
    QDateTime date;
    /// Allocated bytes.
    qint64 size = 0;
    bool selected = false;

    bool operator==(const Shot&) const = default;
};

} // namespace tidora
