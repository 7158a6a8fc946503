// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace tidora {

/// The stand-in for a file's localised type description ("MPEG-4 video"): the shared MIME database,
/// judged by the name alone, so the file is never opened and its access time stays. The text is
/// taken in the interface language from the type's own translations, falling back to what Qt gives
/// for the system language. Any thread.
namespace TypeDescription {

/// Absent when no type claims the name (Qt's catch-all "unknown" type counts as none).
std::optional<QString> of(const QString& path, const QLocale& locale);

} // namespace TypeDescription

} // namespace tidora
