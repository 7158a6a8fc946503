// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// A large installer application or firmware file; told apart by its path.
struct BigInstaller {
    enum class Kind { macOS, ipsw };

    /// The installer, as an absolute, cleaned path.
    QString url;
    QString name;
    Kind kind = Kind::macOS;
    /// Allocated bytes of the bundle or file.
    qint64 size = 0;

    bool operator==(const BigInstaller&) const = default;
};

} // namespace tidora
