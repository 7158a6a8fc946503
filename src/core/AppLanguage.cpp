// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppLanguage.h"

#include "core/Localization.h"

#include <QSet>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tidora::AppLanguages {

namespace {
struct Info {
    AppLanguage language;
    const char* code;
    const char* native; // empty for system: its name is translated
    const char* badge;  // empty: the code in upper case; system has none
    std::initializer_list<const char*> extra;
};

// clang-format off
const Info kLanguages[] = {
    {AppLanguage::system, "system", "", "", {"시스템", "자동", "auto", "default"}},
    {AppLanguage::ko, "ko", "한국어", "", {"조선말", "hangul"}},
    {AppLanguage::en, "en", "English", "", {"english", "영어", "미국", "영국"}},
    {AppLanguage::ja, "ja", "日本語", "", {"にほんご", "japan"}},
    {AppLanguage::zhHans, "zh-Hans", "简体中文", "简",
     {"中文", "汉语", "普通话", "chinese", "mandarin", "simplified", "간체", "중국어"}},
    {AppLanguage::zhHant, "zh-Hant", "繁體中文", "繁",
     {"中文", "國語", "chinese", "traditional", "번체", "중국어", "대만", "taiwan", "hong kong"}},
    {AppLanguage::es, "es", "Español", "", {"spanish", "스페인", "espanol"}},
    {AppLanguage::fr, "fr", "Français", "", {"french", "프랑스"}},
    {AppLanguage::de, "de", "Deutsch", "", {"german", "독일"}},
    {AppLanguage::ptBR, "pt-BR", "Português (Brasil)", "BR", {"brazil", "brasil", "브라질", "포르투갈어"}},
    {AppLanguage::ptPT, "pt-PT", "Português (Portugal)", "PT", {"portugal", "포르투갈어"}},
    {AppLanguage::it, "it", "Italiano", "", {"italian", "이탈리아"}},
    {AppLanguage::ru, "ru", "Русский", "", {"russian", "러시아"}},
    {AppLanguage::nl, "nl", "Nederlands", "", {"dutch", "holland", "네덜란드"}},
    {AppLanguage::pl, "pl", "Polski", "", {"polish", "폴란드"}},
    {AppLanguage::tr, "tr", "Türkçe", "", {"turkish", "터키", "튀르키예"}},
    {AppLanguage::vi, "vi", "Tiếng Việt", "", {"vietnam", "베트남"}},
    {AppLanguage::th, "th", "ไทย", "", {"thai", "태국"}},
    {AppLanguage::id, "id", "Bahasa Indonesia", "", {"indonesia", "인도네시아"}},
    {AppLanguage::ms, "ms", "Bahasa Melayu", "", {"malay", "malaysia", "말레이"}},
    {AppLanguage::sv, "sv", "Svenska", "", {"swedish", "스웨덴"}},
    {AppLanguage::nb, "nb", "Norsk bokmål", "", {"norwegian", "bokmal", "노르웨이"}},
    {AppLanguage::da, "da", "Dansk", "", {"danish", "덴마크"}},
    {AppLanguage::fi, "fi", "Suomi", "", {"finnish", "핀란드"}},
    {AppLanguage::cs, "cs", "Čeština", "", {"czech", "체코"}},
    {AppLanguage::sk, "sk", "Slovenčina", "", {"slovak", "슬로바키아"}},
    {AppLanguage::hu, "hu", "Magyar", "", {"hungarian", "헝가리"}},
    {AppLanguage::ro, "ro", "Română", "", {"romanian", "루마니아"}},
    {AppLanguage::el, "el", "Ελληνικά", "", {"greek", "그리스"}},
    {AppLanguage::uk, "uk", "Українська", "", {"ukraine", "우크라이나"}},
    {AppLanguage::hi, "hi", "हिन्दी", "", {"hindi", "india", "인도"}},
};
// clang-format on

const Info& info(AppLanguage language)
{
    return kLanguages[static_cast<int>(language)];
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
}

// ICU spells "zh-Hans" as "zh_Hans"; script and region survive, so names read "Chinese (Simplified)".
icu::Locale icuLocale(const QString& code)
{
    return icu::Locale(QString(code).replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1().constData());
}

bool isHorizontalSpace(UChar32 c)
{
    return c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}
} // namespace

const std::array<AppLanguage, 31>& all()
{
    static const std::array<AppLanguage, 31> languages = [] {
        std::array<AppLanguage, 31> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = kLanguages[i].language;
        return a;
    }();
    return languages;
}

QString code(AppLanguage language)
{
    return QString::fromLatin1(info(language).code);
}

std::optional<AppLanguage> fromCode(const QString& code)
{
    for (const Info& i : kLanguages)
        if (code == QLatin1String(i.code))
            return i.language;
    return std::nullopt;
}

QString native(AppLanguage language)
{
    if (language == AppLanguage::system)
        return L("시스템 설정 따르기");
    return QString::fromUtf8(info(language).native);
}

QString badge(AppLanguage language)
{
    if (language == AppLanguage::system)
        return {};
    const Info& i = info(language);
    return *i.badge ? QString::fromUtf8(i.badge) : QString::fromLatin1(i.code).toUpper();
}

QStringList extraSearchKeys(AppLanguage language)
{
    QStringList keys;
    for (const char* k : info(language).extra)
        keys << QString::fromUtf8(k);
    return keys;
}

QString displayName(AppLanguage language, const QString& displayCode)
{
    if (language == AppLanguage::system)
        return {};
    const icu::Locale named = icuLocale(code(language));
    icu::UnicodeString out;
    named.getDisplayName(icuLocale(displayCode), out);
    const QString name = fromIcu(out);
    // Without data ICU answers with the identifier itself, which is no name.
    if (name == QLatin1String(named.getName()) || name == code(language))
        return {};
    return name;
}

QString localizedName(AppLanguage language)
{
    if (language == AppLanguage::system)
        return {};
    const QString name = displayName(language, LocState::code());
    return name == native(language) ? QString() : name;
}

QString fold(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text.toCaseFolded().trimmed();
    // Compatibility decomposition folds width (full-width Latin, half-width kana) and splits off
    // the marks, which are then dropped.
    const icu::UnicodeString decomposed = nfkd->normalize(toIcu(text), status);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
        i += U16_LENGTH(c);
    }
    bare.foldCase();
    // Dotted and dotless i are one letter to a search: "I" is "ı" to a Turkish typist and "i" to
    // everyone else, and İ has already lost its dot above.
    bare.findAndReplace(icu::UnicodeString(UChar32(0x0131)), icu::UnicodeString(UChar32('i')));
    icu::UnicodeString folded = nfc->normalize(bare, status);
    if (U_FAILURE(status))
        return text.toCaseFolded().trimmed();
    int32_t start = 0, end = folded.length();
    while (start < end && isHorizontalSpace(folded.char32At(start)))
        start += U16_LENGTH(folded.char32At(start));
    while (end > start && isHorizontalSpace(folded.char32At(end - 1))) {
        const UChar32 c = folded.char32At(end - 1);
        end -= U16_LENGTH(c);
    }
    return fromIcu(folded.tempSubStringBetween(start, end));
}

const std::map<AppLanguage, QStringList>& index()
{
    static const std::map<AppLanguage, QStringList> built = [] {
        std::map<AppLanguage, QStringList> map;
        for (AppLanguage language : all()) {
            QStringList terms{native(language), code(language), badge(language)};
            terms << extraSearchKeys(language);
            if (language != AppLanguage::system)
                for (AppLanguage locale : all())
                    if (locale != AppLanguage::system)
                        terms << displayName(language, code(locale));
            QStringList folded;
            QSet<QString> seen;
            for (const QString& term : std::as_const(terms)) {
                if (term.isEmpty())
                    continue;
                const QString f = fold(term);
                if (!seen.contains(f)) {
                    seen.insert(f);
                    folded << f;
                }
            }
            map.emplace(language, folded);
        }
        return map;
    }();
    return built;
}

} // namespace tidora::AppLanguages
