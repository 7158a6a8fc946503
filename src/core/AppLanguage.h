// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

namespace tidora {

/// The interface languages, in the order the language sheet lists them. The code (raw value) is
/// what gets stored under "appLanguage" and names the translation table; it must never change.
enum class AppLanguage {
    system,
    ko,
    en,
    ja,
    zhHans,
    zhHant,
    es,
    fr,
    de,
    ptBR,
    ptPT,
    it,
    ru,
    nl,
    pl,
    tr,
    vi,
    th,
    id,
    ms,
    sv,
    nb,
    da,
    fi,
    cs,
    sk,
    hu,
    ro,
    el,
    uk,
    hi,
};

/// Everything known about each language. Pure functions; `index()` is built once and then only read,
/// so any thread may call these.
namespace AppLanguages {
const std::array<AppLanguage, 31>& all();

/// "system", "ko", "zh-Hans", "pt-BR", …
QString code(AppLanguage language);
/// The language with this code, or nothing for a code of no language (exact, case-sensitive).
std::optional<AppLanguage> fromCode(const QString& code);

/// The language's name in itself; for `system` the translated "follow the system" text.
QString native(AppLanguage language);
/// Short label of the language badge; empty for `system`, which shows a symbol instead.
QString badge(AppLanguage language);
/// Extra terms the language sheet's search also matches.
QStringList extraSearchKeys(AppLanguage language);

/// The language's name in the current interface language; empty for `system`, when the interface
/// locale has no name for it, or when that name equals `native`.
QString localizedName(AppLanguage language);
/// `language`'s name as the locale `displayCode` gives it, or empty when it has none.
QString displayName(AppLanguage language, const QString& displayCode);

/// Folded search terms of every language (its names in all 30 locales, code, badge and extra terms),
/// built on first use and kept for the life of the process.
const std::map<AppLanguage, QStringList>& index();

/// Search folding: ignores case, diacritics and character width, then trims horizontal white space.
/// The language sheet folds its query the same way before matching against `index()`.
QString fold(const QString& text);
} // namespace AppLanguages

inline size_t qHash(AppLanguage language, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(language));
}

} // namespace tidora
