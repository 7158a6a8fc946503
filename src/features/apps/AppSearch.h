// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace tidora {

/// The search of the installed-application list: the display name holds the text as the interface
/// language reads it, letter case ignored, accents and other marks significant (an ICU search at
/// secondary strength). The text is used as typed, spaces included. Pure; any thread.
namespace AppSearch {

/// Whether `name` contains `text`; an empty text is in every name.
bool contains(const QString& name, const QString& text, const QLocale& locale);
/// The applications whose name contains `text`, in their order.
QList<InstalledApp> filtered(const QList<InstalledApp>& apps, const QString& text, const QLocale& locale);

} // namespace AppSearch

} // namespace tidora
