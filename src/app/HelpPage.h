// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tidora {

/// Where "Tidora 사용법" leads: the maker's web site, in the interface language. Main thread.
namespace HelpPage {

/// The built-in address, used when the bundle names no web site of its own.
inline constexpr const char* kDefaultWebsite = "https://tidora.app";

/// `TidoraWebsite` from the bundle when it holds a valid absolute address, else the built-in one;
/// read once.
QUrl website();
/// The help page for the current interface language.
QUrl address();
/// The help page on `site` for interface language `code`: the site without slashes at its ends,
/// "/" (English) or "/<code in lower case>/", then "#how". `site` itself when that is no address.
QUrl address(const QUrl& site, const QString& code);
/// `text` as an address when it is a valid absolute one.
std::optional<QUrl> absoluteAddress(const QString& text);

} // namespace HelpPage
} // namespace tidora
