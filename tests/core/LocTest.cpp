// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Loc.h"
#include "core/AppPaths.h"
#include "core/Localization.h"

#include "support/TestHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Each test starts in a fresh home and leaves the process-wide tables Korean again.
class LocFixture : public ::testing::Test {
protected:
    // The installed table and the current code are process-wide and set separately, so both are
    // reset. Without this, a test that ended in Japanese would change what L() returns in the
    // tests after it.
    void TearDown() override
    {
        LocTables::shared().install(QStringLiteral("ko"), {});
        LocState::set(QStringLiteral("ko"));
    }

    QVariant stored(const QString& key) const { return AppPaths::defaults()->value(key); }
    bool has(const QString& key) const { return AppPaths::defaults()->contains(key); }
    void store(const QString& key, const QVariant& value)
    {
        auto d = AppPaths::defaults();
        d->setValue(key, value);
        // Flushed at once, so that a Loc built next finds the value in the store.
        d->sync();
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own home. It is
    // destroyed only after TearDown() has run.
    test::TestHome m_home;
};

// Holds the user's choice as a language code, or the word "system".
const QString kAppLanguage = QStringLiteral("appLanguage");
// Holds a list of codes, not a single one, and is absent while the system language is followed.
const QString kAppleLanguages = QStringLiteral("AppleLanguages");
} // namespace

TEST_F(LocFixture, StartsFollowingTheSystemWhenNothingIsStored)
{
    Loc loc;
    EXPECT_EQ(loc.language(), AppLanguage::system);
    // language() stays "system" while resolved() names a real language, whose code is the one
    // LocState gets. Comparing with systemChoice() instead of a fixed language keeps the test
    // independent of the machine's settings.
    EXPECT_EQ(loc.resolved(), Loc::systemChoice());
    EXPECT_EQ(LocState::code(), AppLanguages::code(Loc::systemChoice()));
    EXPECT_FALSE(has(kAppLanguage)) << "construction writes nothing back";
    EXPECT_FALSE(has(kAppleLanguages));
}

TEST_F(LocFixture, ChoosingALanguagePersistsAndApplies)
{
    Loc loc;
    // Attached after construction, so it counts only the switches made below: ja, ko and system
    // make three, and the second ja adds none.
    QSignalSpy changed(&loc, &Loc::languageChanged);

    loc.setLanguage(AppLanguage::ja);
    EXPECT_EQ(stored(kAppLanguage).toString(), QStringLiteral("ja"));
    EXPECT_EQ(stored(kAppleLanguages).toStringList(), QStringList{QStringLiteral("ja")});
    EXPECT_EQ(LocState::code(), QStringLiteral("ja"));
    EXPECT_EQ(LocState::locale().language(), QLocale::Japanese);
    // The Japanese table; a text no table has stays the Korean key.
    EXPECT_EQ(L("오늘"), QStringLiteral("今日"));
    EXPECT_EQ(L("번역 없는 문장"), QStringLiteral("번역 없는 문장"));

    loc.setLanguage(AppLanguage::ja);
    EXPECT_EQ(changed.count(), 1) << "an equal value changes nothing";

    loc.setLanguage(AppLanguage::ko);
    EXPECT_EQ(L("오늘"), QStringLiteral("오늘")) << "Korean never falls back to English";
    EXPECT_EQ(stored(kAppleLanguages).toStringList(), QStringList{QStringLiteral("ko")});

    // Going back to the system keeps the choice on record as the word "system", but removes the
    // language list instead of writing one.
    loc.setLanguage(AppLanguage::system);
    EXPECT_EQ(stored(kAppLanguage).toString(), QStringLiteral("system"));
    EXPECT_FALSE(has(kAppleLanguages));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(LocFixture, StoredChoiceIsReadAndMirrored)
{
    // The list is rewritten when it does not start with the chosen language: "fr, de" becomes just
    // "de", while "de, en" already leads with German and is kept whole. An unknown code such as
    // "xx" reads as system, and following the system drops the list.
    const struct {
        QVariant appLanguage;
        QVariant appleLanguages; // invalid: absent
        AppLanguage language;
        QVariant appleLanguagesAfter;
    } cases[] = {
        {QStringLiteral("de"), QVariant(), AppLanguage::de, QStringList{QStringLiteral("de")}},
        {QStringLiteral("de"), QStringList{QStringLiteral("fr"), QStringLiteral("de")}, AppLanguage::de,
         QStringList{QStringLiteral("de")}},
        {QStringLiteral("de"), QStringList{QStringLiteral("de"), QStringLiteral("en")}, AppLanguage::de,
         QStringList{QStringLiteral("de"), QStringLiteral("en")}},
        {QStringLiteral("zh-Hant"), QVariant(), AppLanguage::zhHant, QStringList{QStringLiteral("zh-Hant")}},
        {QStringLiteral("xx"), QStringList{QStringLiteral("fr")}, AppLanguage::system, QVariant()},
        {QStringLiteral("system"), QStringList{QStringLiteral("fr")}, AppLanguage::system, QVariant()},
    };
    for (const auto& c : cases) {
        // A home for each case, on top of the fixture's, so that a list stored or written back in
        // one case does not carry over into the next.
        test::TestHome home;
        store(kAppLanguage, c.appLanguage);
        // An invalid QVariant stands for a key that was never written, so it is skipped here and
        // not stored.
        if (c.appleLanguages.isValid())
            store(kAppleLanguages, c.appleLanguages);
        Loc loc;
        const QString label = c.appLanguage.toString();
        EXPECT_EQ(loc.language(), c.language) << label.toStdString();
        EXPECT_EQ(stored(kAppLanguage), c.appLanguage) << "the stored text stays until the user chooses";
        if (c.appleLanguagesAfter.isValid())
            EXPECT_EQ(stored(kAppleLanguages).toStringList(), c.appleLanguagesAfter.toStringList())
                << label.toStdString();
        else
            EXPECT_FALSE(has(kAppleLanguages)) << label.toStdString();
        // For "xx" and "system" this is the code of the language resolved to, not the stored text.
        EXPECT_EQ(LocState::code(), AppLanguages::code(loc.resolved()));
    }
}

TEST(LocSystemChoice, MatchesPreferredLanguagesLikeABundle)
{
    // Preferences are tried in order, so "sw, de-AT" passes over Swahili and gives German before
    // the English fallback is reached. Regions and scripts matter where a language has two tables:
    // "zh-TW" and "zh-Hant-HK" give Traditional Chinese, a bare "zh" Simplified, and a bare "pt"
    // Brazilian Portuguese.
    const struct {
        QStringList preferred;
        AppLanguage expected;
    } cases[] = {
        {{"ja-JP"}, AppLanguage::ja},     {{"ko-KR", "en-US"}, AppLanguage::ko},
        {{"en-GB"}, AppLanguage::en},     {{"zh-Hans-CN"}, AppLanguage::zhHans},
        {{"zh-CN"}, AppLanguage::zhHans}, {{"zh"}, AppLanguage::zhHans},
        {{"zh-TW"}, AppLanguage::zhHant}, {{"zh-Hant-HK"}, AppLanguage::zhHant},
        {{"pt-BR"}, AppLanguage::ptBR},   {{"pt"}, AppLanguage::ptBR},
        {{"pt-PT"}, AppLanguage::ptPT},   {{"nb-NO"}, AppLanguage::nb},
        {{"no"}, AppLanguage::nb},        {{"sw", "de-AT"}, AppLanguage::de}, // the first preference we can serve wins
        {{"sw"}, AppLanguage::en},                                            // unsupported: English
        {{"C"}, AppLanguage::en},         {{}, AppLanguage::en},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Loc::systemChoice(c.preferred), c.expected) << c.preferred.join(u',').toStdString();
}
