// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// What macOS keeps as metadata items (date added, last used, where a file came from, whether it is a
/// screen capture) and the quarantine mark. An interface so tests can hand in dates the file system
/// cannot set. Read-only; callable from any thread; every failure reads as absent.
class Metadata {
public:
    virtual ~Metadata() = default;

    virtual std::optional<QDateTime> dateAdded(const QString& path) const = 0;
    virtual std::optional<QDateTime> lastUsed(const QString& path) const = 0;
    /// Addresses the file was downloaded from, the origin first; empty when unknown.
    virtual QStringList whereFroms(const QString& path) const = 0;
    /// The raw quarantine mark; absent when there is none.
    virtual std::optional<QByteArray> quarantine(const QString& path) const = 0;
    /// Whether the file is marked as a screen capture; absent when it carries no mark either way.
    virtual std::optional<bool> isScreenCapture(const QString& path) const = 0;
};

} // namespace tidora
