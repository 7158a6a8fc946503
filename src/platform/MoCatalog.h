// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Reading the desktops' own translation catalogues (GNU gettext .mo files), so Tidora can use the
/// very words GNOME or KDE show. Only the few texts asked for are taken from a catalogue. All or
/// nothing: a file whose tables or texts do not lie whole inside it, or that is written in another
/// character set than UTF-8, gives nothing at all. Stateless; any thread (blocking).
namespace MoCatalog {

/// Texts of one catalogue: msgid → its translation.
using Texts = QHash<QString, QString>;

/// The translations `data` holds for `msgids`: of a plural entry its first form; a msgid with a
/// context written "context\u0004msgid", as gettext keeps it; of a msgid written twice, its first row.
/// Only the msgids it translates (with a text that is not empty) are there; nothing when `data` is no
/// catalogue this reader can trust. Linear in the size of `data`, however its rows share texts.
std::optional<Texts> translations(const QByteArray& data, const QStringList& msgids);

/// The same for every catalogue of `domain` under `localeRoot`
/// (<localeRoot>/<language>/LC_MESSAGES/<domain>.mo), by the language its folder names ("de",
/// "pt_BR", "sr@latin"); a language whose catalogue translates none of them is left out.
QHash<QString, Texts> installed(const QString& localeRoot, const QString& domain, const QStringList& msgids);

/// Where this machine keeps its catalogues: /usr/share/locale, below $TIDORA_SYSTEM_ROOT when set.
QString systemLocaleRoot();

} // namespace MoCatalog

} // namespace tidora
