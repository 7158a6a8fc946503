// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidora {

/// When a file came into being, as the lists show it ("created"). Linux keeps a birth time (statx)
/// only where the file system records one, and a copy or a download gets a new birth time while it
/// keeps the original's modification time; so the creation date is the earlier of the two, else
/// whichever the file system gives. The item itself is read (a symbolic link is not followed);
/// nothing is opened, so no access time changes. Any thread.
namespace CreationDate {

/// Absent when the item cannot be read.
std::optional<QDateTime> of(const QString& path);
/// The rule on times already read: the earlier of the two that are present.
std::optional<QDateTime> earlier(const std::optional<QDateTime>& birth, const std::optional<QDateTime>& modified);

} // namespace CreationDate

} // namespace tidora
