// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppLanguage.h"
#include "core/Localization.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Sets the interface code for one test and puts Korean back afterwards.
struct InterfaceCode {
    // The code is shared by the whole process, so it stays in force for everything called until
    // this object goes.
    explicit InterfaceCode(const char* code) { LocState::set(QString::fromLatin1(code)); }
    // Goes back to Korean, not to the code that was set before, so these objects are not meant to
    // be nested.
    ~InterfaceCode() { LocState::set(QStringLiteral("ko")); }
};
} // namespace

// Every language has to survive the trip from code to language and back, and have a native name
// and extra search terms. A new language changes the counts here and in the index test.
TEST(AppLanguage, CasesCodesAndBadges)
{
    const auto& all = AppLanguages::all();
    ASSERT_EQ(all.size(), 31u);
    EXPECT_EQ(all.front(), AppLanguage::system);
    EXPECT_EQ(all.back(), AppLanguage::hi);
    QSet<QString> codes;
    for (AppLanguage l : all) {
        const QString code = AppLanguages::code(l);
        codes.insert(code);
        EXPECT_EQ(AppLanguages::fromCode(code), l) << code.toStdString();
        EXPECT_FALSE(AppLanguages::native(l).isEmpty()) << code.toStdString();
        EXPECT_FALSE(AppLanguages::extraSearchKeys(l).isEmpty()) << code.toStdString();
    }
    // A set drops repeats, so 31 entries for 31 languages means no two share a code.
    EXPECT_EQ(codes.size(), 31);
    // Lookup is exact: case and the hyphen count, and plain "pt" does not choose between Brazil
    // and Portugal.
    for (const char* unknown : {"xx", "", "ZH-HANS", "zh_Hans", "pt"})
        EXPECT_FALSE(AppLanguages::fromCode(QString::fromLatin1(unknown)).has_value()) << unknown;

    // A badge is not simply the code in capitals: the system row has none, Chinese shows a
    // character for its script, and Brazilian Portuguese shows its region.
    const struct {
        AppLanguage language;
        const char* badge;
    } badges[] = {{AppLanguage::system, ""},   {AppLanguage::ko, "KO"},   {AppLanguage::zhHans, "简"},
                  {AppLanguage::zhHant, "繁"}, {AppLanguage::ptBR, "BR"}, {AppLanguage::ptPT, "PT"},
                  {AppLanguage::nb, "NB"},     {AppLanguage::hi, "HI"}};
    for (const auto& b : badges)
        EXPECT_EQ(AppLanguages::badge(b.language), QString::fromUtf8(b.badge));
    // Unlike a language's own name, the system row's text is a translated one, so it is compared
    // through L().
    EXPECT_EQ(AppLanguages::native(AppLanguage::system), L("시스템 설정 따르기"));
}

// An empty result means there is nothing to add beside the native name: the interface already uses
// that language, or the row is the system one.
TEST(AppLanguage, LocalizedNameFollowsTheInterfaceLanguage)
{
    const struct {
        const char* interface;
        AppLanguage language;
        const char* expected;
    } cases[] = {
        {"en", AppLanguage::ja, "Japanese"},
        {"en", AppLanguage::zhHans, "Chinese (Simplified)"},
        {"en", AppLanguage::zhHant, "Chinese (Traditional)"},
        {"en", AppLanguage::ptBR, "Portuguese (Brazil)"},
        {"en", AppLanguage::ptPT, "Portuguese (Portugal)"},
        {"en", AppLanguage::nb, "Norwegian Bokmål"},
        {"en", AppLanguage::en, ""}, // equals the native name
        {"ko", AppLanguage::ko, ""},
        {"ko", AppLanguage::ja, "일본어"},
        {"ja", AppLanguage::ja, ""},
        {"zh-Hant", AppLanguage::zhHans, "中文（簡體）"},
        {"en", AppLanguage::system, ""},
        {"ja", AppLanguage::system, ""},
    };
    for (const auto& c : cases) {
        // It needs a name: an unnamed temporary would put Korean back before the next line. Each
        // pass ends by restoring it, so no row leans on the one before.
        InterfaceCode code(c.interface);
        EXPECT_EQ(AppLanguages::localizedName(c.language), QString::fromUtf8(c.expected))
            << c.interface << " " << AppLanguages::code(c.language).toStdString();
    }
}

// Folding can change the length as well as the letters: ß becomes two, and a half-width kana with
// its mark becomes one. Only the ends are trimmed, so the space in "tieng viet" stays.
TEST(AppLanguage, FoldIgnoresCaseDiacriticsAndWidth)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Français", "francais"},
        {"ČEŠTINA", "cestina"},
        {"Ｅｎｇｌｉｓｈ", "english"}, // full-width Latin
        {"ｶﾞ", "カ"},                  // half-width kana, voiced mark dropped
        {"Tiếng Việt", "tieng viet"},
        {"한국어", "한국어"},                   // Hangul syllables survive decomposition
        {" \t Deutsch\u00A0\u3000", "deutsch"}, // horizontal white space trimmed
        {"Dansk\n", "dansk\n"},                 // line breaks are not trimmed
        {"Straße", "strasse"},
        {"İNGİLİZCE", "ingilizce"}, // Turkish dotted and dotless i alike
        {"ıngılızce", "ingilizce"},
        {"INGILIZCE", "ingilizce"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguages::fold(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(AppLanguage, IndexHoldsFoldedNamesFromEveryLocale)
{
    const auto& index = AppLanguages::index();
    ASSERT_EQ(index.size(), 31u);
    const struct {
        AppLanguage language;
        const char* term;
    } present[] = {
        {AppLanguage::fr, "francais"}, // native, folded
        {AppLanguage::fr, "french"},   // English name
        {AppLanguage::fr, "프랑스어"}, // Korean name
        {AppLanguage::fr, "fr"},       // code and badge
        {AppLanguage::ja, "japanese"},
        {AppLanguage::ja, "にほんこ"}, // extra term, folded
        {AppLanguage::nb, "norwegian bokmal"},
        {AppLanguage::zhHant, "繁"},
        {AppLanguage::zhHant, "zh-hant"},
        {AppLanguage::ptBR, "portugues (brasil)"},
        {AppLanguage::system, "auto"},
        {AppLanguage::system, "system"},
    };
    // This looks for a whole term, not a part of one, so "fr" has to be stored by itself and is
    // not satisfied by "french".
    for (const auto& p : present)
        EXPECT_TRUE(index.at(p.language).contains(QString::fromUtf8(p.term)))
            << AppLanguages::code(p.language).toStdString() << " lacks " << p.term;
    for (const auto& [language, terms] : index) {
        // Different sources can fold to the same text, as code and badge do for French with "fr",
        // and it may be kept only once.
        EXPECT_EQ(QSet<QString>(terms.begin(), terms.end()).size(), terms.size()) << "duplicates";
        for (const QString& t : terms) {
            EXPECT_FALSE(t.isEmpty());
            // Folding a stored term again must change nothing; otherwise text folded once could
            // never equal it.
            EXPECT_EQ(AppLanguages::fold(t), t) << "stored folded";
        }
    }
    EXPECT_FALSE(index.at(AppLanguage::system).contains(QStringLiteral("english")))
        << "the system row has no locale names";
}
