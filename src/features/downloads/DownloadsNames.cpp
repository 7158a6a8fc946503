// SPDX-License-Identifier: GPL-3.0-or-later
// The name rules of the Downloads classification: application keys, installer keys, release
// channels and major versions.
#include "features/downloads/Canonical.h"
#include "features/downloads/DownloadsStore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unicode/uchar.h>

namespace tidora {

namespace {

// Trailing words of installer names that say nothing about the application, tried in this order;
// then the Linux ones.
constexpr std::array<const char*, 14> kSuffixTokens{"installer", "setup", "macos",  "mac",    "osx",
                                                    "universal", "arm",   "intel",  "latest", "download",
                                                    "linux",     "amd64", "x86_64", "aarch64"};
constexpr std::array<const char*, 7> kChannelTokens{"beta", "preview", "canary", "nightly", "insider", "dev", "rc"};

char32_t firstScalar(const QString& character)
{
    return character.isEmpty() ? 0 : QStringView(character).toUcs4().value(0);
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

bool isWordCharacter(const QString& character)
{
    return character.size() == 1 && character.at(0).isLetterOrNumber();
}

// The length of the suffix token with digits ("amd64", "x86_64", "aarch64") that stands as a word of
// its own at `at` in the lowercased name's characters; 0 when none does.
qsizetype architectureWordAt(const QStringList& characters, qsizetype at)
{
    if (at > 0 && isWordCharacter(characters.at(at - 1)))
        return 0;
    for (const char* token : kSuffixTokens) {
        const qsizetype length = qsizetype(qstrlen(token));
        if (std::none_of(token, token + length, [](char c) { return c >= '0' && c <= '9'; }) ||
            at + length > characters.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < length && matches; ++i)
            matches = characters.at(at + i) == QString(QLatin1Char(token[i]));
        if (matches && (at + length == characters.size() || !isWordCharacter(characters.at(at + length))))
            return length;
    }
    return 0;
}

// Whether the lowercased file name holds `token` as a word of its own: no a–z letter right
// before or after it.
bool carries(const QString& lowered, QLatin1StringView token)
{
    for (qsizetype at = lowered.indexOf(token); at >= 0; at = lowered.indexOf(token, at + 1)) {
        const qsizetype after = at + token.size();
        if ((at == 0 || !isAsciiLower(lowered.at(at - 1))) &&
            (after == lowered.size() || !isAsciiLower(lowered.at(after))))
            return true;
    }
    return false;
}

} // namespace

QString DownloadsStore::norm(const QString& text)
{
    QString out;
    for (const char32_t c : Canonical::lower(text).toUcs4()) {
        const auto category = U_GET_GC_MASK(c);
        if (category & (U_GC_L_MASK | U_GC_M_MASK))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString DownloadsStore::versionText(const QString& fileName)
{
    const QStringList all = Canonical::characters(withoutExtension(fileName));
    const QStringList lowered = Canonical::characters(Canonical::lower(withoutExtension(fileName)));
    // Lowercasing may change the number of characters (rarely); then the name is taken as it is.
    if (all.size() != lowered.size())
        return withoutExtension(fileName);
    QString out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (const qsizetype skip = architectureWordAt(lowered, i)) {
            i += skip - 1;
            continue;
        }
        out += all.at(i);
    }
    return out;
}

QString DownloadsStore::key(const QString& fileName)
{
    QStringList characters;
    const QStringList all = Canonical::characters(Canonical::lower(withoutExtension(fileName)));
    for (qsizetype i = 0; i < all.size(); ++i) {
        // An architecture word holds digits that would end the key before the name is through:
        // "zoom_x86_64" is zoom's installer as "zoom_arm" is.
        if (const qsizetype skip = architectureWordAt(all, i)) {
            i += skip - 1;
            continue;
        }
        const QString& character = all.at(i);
        const char32_t first = firstScalar(character);
        if (u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            break;
        if (u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC))
            characters << character;
    }
    // Each token once, in list order, and only while more than two characters would stay.
    for (const char* token : kSuffixTokens) {
        const qsizetype length = qsizetype(qstrlen(token));
        if (characters.size() <= length + 2)
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < length && matches; ++i) {
            const QString& c = characters.at(characters.size() - length + i);
            matches = c.size() == 1 && c.at(0) == QLatin1Char(token[i]);
        }
        if (matches)
            characters.resize(characters.size() - length);
    }
    return characters.join(QString());
}

std::optional<DownloadsStore::AppKey> DownloadsStore::installedMatch(const QString& fileName,
                                                                     const QList<AppKey>& appNames)
{
    const QString k = key(fileName);
    if (Canonical::characters(k).size() < 3)
        return std::nullopt;
    const QString wanted = Canonical::nfc(k);
    const QString lowered = Canonical::lower(fileName);
    QList<QLatin1StringView> channels;
    for (const char* token : kChannelTokens)
        if (carries(lowered, QLatin1StringView(token)))
            channels << QLatin1StringView(token);
    for (const AppKey& app : appNames) {
        if (Canonical::nfc(app.key) != wanted)
            continue;
        const QString name = Canonical::nfc(Canonical::lower(app.name));
        bool all = true;
        for (QLatin1StringView channel : channels)
            all = all && name.contains(channel);
        if (all)
            return app;
    }
    return std::nullopt;
}

std::optional<qint64> DownloadsStore::majorVersion(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype at = 0;
    while (at < scalars.size() && u_charType(UChar32(scalars.at(at))) != U_DECIMAL_DIGIT_NUMBER)
        ++at;
    if (at == scalars.size())
        return std::nullopt;
    // Any script's digits make the run; only ASCII ones convert, as a decimal integer does.
    qint64 value = 0;
    for (; at < scalars.size() && u_charType(UChar32(scalars.at(at))) == U_DECIMAL_DIGIT_NUMBER; ++at) {
        const uint c = scalars.at(at);
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - qint64(c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + qint64(c - '0');
    }
    return value;
}

} // namespace tidora
