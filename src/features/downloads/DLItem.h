#pragma once

#include "core/Risk.h"

#include <QString>
#include <optional>

namespace tidora {

/// The three kinds of entries the Downloads folder is sorted into, in the order the pane shows them.
enum class DLGroup { installer, archive, old };

/// One top-level entry of the Downloads folder; told apart by its path.
struct DLItem {
    /// The entry, as an absolute, cleaned path.
    QString url;
    qint64 size = 0;
    Risk risk = Risk::safe;
    bool selected = false;
    DLGroup group = DLGroup::old;
    /// `requires`: only for a completely extracted archive, its extracted folder, which must still be
    /// there when the archive moves.
    std::optional<QString> requiresPath;

    bool operator==(const DLItem&) const = default;
};

} // namespace tidora
