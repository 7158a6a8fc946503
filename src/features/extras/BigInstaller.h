#pragma once

#include <QString>

namespace tidora {

/// A large installer application or firmware file; told apart by its path.
struct BigInstaller {
    /// A macOS installer application, or a device firmware file.
    enum class Kind { macOS, ipsw };

    /// The installer, as an absolute, cleaned path.
    QString url;
    QString name;
    qint64 size = 0;
    Kind kind = Kind::macOS;

    bool operator==(const BigInstaller&) const = default;
};

} // namespace tidora
