// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AppSources.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tidora {

/// The name users know an application by when Tidora has only its id (a Flatpak's
/// "org.kde.kdenlive", a snap's "kdenlive"): what the application's own desktop entry or AppStream
/// data calls it, else the id's last part. Stateless and blocking; any thread.
namespace AppNames {

/// Past this a metainfo file is not what it claims to be (real ones stay well below 1 MB).
inline constexpr qint64 kMetainfoLimit = 4 * 1024 * 1024;
/// Past this many characters a name is no application's (AppStream asks for a few words) but text
/// made to fill the list it is shown in; such a name is passed over as if it were missing.
inline constexpr qsizetype kNameLimit = 200;

/// The Name of the desktop entry "`id`.desktop" in the desktop's applications folders (the user's,
/// each Flatpak installation's exports, the system's), else the name in the application's AppStream
/// metainfo (each data folder's, each Flatpak installation's copy of the application), both in
/// `language` ("pt_BR", "ko") when translated; else `fromId(id)`.
QString of(const QString& id, const AppSources& sources, const QString& language);

/// The component's own <name> in an AppStream metainfo text, the translation for `language` when
/// there is one; none for a text that is no component, has no name (none within `kNameLimit`), or
/// declares entities (see `SafeXml`).
std::optional<QString> fromMetainfo(const QByteArray& xml, const QString& language);

/// The id's last part ("org.kde.kdenlive" gives "kdenlive"), its first letter made a capital when
/// the part is all lower case ("Kdenlive"), as it is otherwise ("org.gimp.GIMP" gives "GIMP").
QString fromId(const QString& id);

} // namespace AppNames

} // namespace tidora
