// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QHashFunctions>
#include <QString>

namespace tidora {

/// One related file or folder of an installed application, as the detail pane and the review list
/// it. Its identity is its path; equality covers every field.
struct Leftover {
    /// Absolute, cleaned path.
    QString url;
    /// The place it was found in, already translated.
    QString kind;
    Risk risk = Risk::safe;
    QString note;
    QString consequence;
    /// Allocated bytes when found; a link counts 0.
    qint64 size = 0;
    /// Pre-selected when safe.
    bool selected = false;
    bool touched = false;

    const QString& id() const { return url; }
    bool operator==(const Leftover&) const = default;
};

inline size_t qHash(const Leftover& l, size_t seed = 0) noexcept
{
    return qHashMulti(seed, l.url, l.kind, l.risk, l.note, l.consequence, l.size, l.selected, l.touched);
}

} // namespace tidora
