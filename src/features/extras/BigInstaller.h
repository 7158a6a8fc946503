#pragma once

#include <QString>

namespace tidora {

/// A large installer application or firmware file; told apart by its path.
struct BigInstaller {
    /// The installer, as an absolute, cleaned path.
    QString url;
    QString name;
    qint64 size = 0;

    bool operator==(const BigInstaller&) const = default;
};

} // namespace tidora
