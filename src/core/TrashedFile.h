// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace tidora {

/// One item a clean-up moved: where it was, where it went (the Trash, or a screenshot collection
/// folder), and how to recognise it there again.
struct TrashedFile {
    QString original;
    QString trashed;
    qint64 size = 0;
    /// File number of the item at `trashed`, read right after the move; absent when it was unreadable.
    std::optional<quint64> fileID;
    /// Absent, false or true; true once a restore put the item back.
    std::optional<bool> restored;

    bool operator==(const TrashedFile&) const = default;
};

inline size_t qHash(const TrashedFile& f, size_t seed = 0) noexcept
{
    return qHashMulti(seed, f.original, f.trashed, f.size, f.fileID.has_value(), f.fileID.value_or(0),
                      f.restored.has_value() ? int(*f.restored) : -1);
}

} // namespace tidora

Q_DECLARE_TYPEINFO(tidora::TrashedFile, Q_RELOCATABLE_TYPE);
