// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Metadata.h"

namespace tidora {

/// Metadata from the file system: date added = birth time (statx) or else modification time, last
/// used = access time, where-froms = the xdg origin/referrer attributes browsers write, quarantine and
/// screen capture = the macOS attribute names under user., when a copy from a Mac kept them.
/// The item itself is read, a symbolic link not followed, except for the quarantine mark, which
/// belongs to what the link leads to.
class LinuxMetadata : public Metadata {
public:
    static const LinuxMetadata& instance();

    std::optional<QDateTime> dateAdded(const QString& path) const override;
    std::optional<QDateTime> lastUsed(const QString& path) const override;
    QStringList whereFroms(const QString& path) const override;
    std::optional<QByteArray> quarantine(const QString& path) const override;
    std::optional<bool> isScreenCapture(const QString& path) const override;

    /// An extended attribute; absent when missing or unreadable.
    static std::optional<QByteArray> attribute(const QString& path, const char* name, bool followLinks = false);
};

} // namespace tidora
