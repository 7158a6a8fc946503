// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The orders of the installed-application list, stored by their raw names.
enum class AppSort { lastUsed, size, name };

namespace AppSorts {
inline constexpr std::array<AppSort, 3> all{AppSort::lastUsed, AppSort::size, AppSort::name};

QString raw(AppSort sort);
std::optional<AppSort> fromRaw(const QString& raw);

/// `apps` in the order, stable, so equals keep their discovery order. Least recently used first (never
/// used last); largest first (unmeasured counting as 0); by name as a file browser sorts names in
/// `locale` (case-insensitive, numbers by value). Pure; any thread.
QList<InstalledApp> sorted(QList<InstalledApp> apps, AppSort sort, const QLocale& locale);
} // namespace AppSorts

} // namespace tidora
