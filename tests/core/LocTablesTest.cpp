// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Builds an in-memory table from UTF-8 literals, so a test can hand install() a language's entries
// without a file. A key repeated in the rows keeps its last value, because QHash::insert replaces.
QHash<QString, QString> table(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    QHash<QString, QString> t;
    for (const auto& [k, v] : rows)
        t.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return t;
}
} // namespace

TEST(LocTables, LookupFallsBackFromTableToEnglishToKey)
{
    test::TestHome home;
    // Each entry sets up one step of the fallback: "앱" exists only in English, "빈 영어" is empty
    // here and absent from the Japanese rows, and "일본어 빈" is filled here but empty in Japanese.
    home.file(QStringLiteral("bundle/en.lproj/Localizable.strings"),
              QByteArray("\"캐시\" = \"Caches\"; \"앱\" = \"Apps\"; \"빈 영어\" = \"\"; \"일본어 빈\" = \"Empty\";"));
    LocTables tables(home.path(QStringLiteral("bundle")));
    const auto ja = table({{"캐시", "キャッシュ"}, {"일본어 빈", ""}, {"설정", "設定"}});

    const struct {
        const char* code;
        const char* key;
        const char* expected;
    } cases[] = {
        {"ja", "캐시", "キャッシュ"}, // own table first
        {"ja", "앱", "Apps"},         // missing: English
        {"ja", "일본어 빈", "Empty"}, // an empty translation counts as missing
        {"ja", "빈 영어", "빈 영어"}, // empty in English too: the key
        {"ja", "없음", "없음"},       // missing everywhere: the key
        {"ko", "캐시", "캐시"},       // Korean never falls back to English
        {"ko", "앱", "앱"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Installed again for each case, since lookup() takes no language and answers for the one
        // installed last. Korean gets an empty table, so its cases would read Caches and Apps if
        // the English fallback applied to it.
        tables.install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : ja);
        EXPECT_EQ(tables.lookup(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.code << " " << c.key;
    }
}

TEST(LocTables, EnglishIsLoadedOnceAndRetriedWhileMissing)
{
    test::TestHome home;
    const QString root = home.path(QStringLiteral("bundle"));
    const QString english = QStringLiteral("bundle/en.lproj/Localizable.strings");
    LocTables tables(root);

    // There is no English file yet, so this install leaves nothing to fall back on and the key
    // itself comes back.
    tables.install(QStringLiteral("fr"), {});
    EXPECT_EQ(tables.lookup(QStringLiteral("앱")), QStringLiteral("앱"));

    home.file(english, QByteArray("\"앱\" = \"Apps\";"));
    // The same language with the same empty table as before, so only the newly found English file
    // can change the answer.
    tables.install(QStringLiteral("fr"), {});
    EXPECT_EQ(tables.lookup(QStringLiteral("앱")), QStringLiteral("Apps")) << "retried while it was missing";

    home.file(english, QByteArray("\"앱\" = \"Applications\";"));
    // The file now says Applications, yet the answer stays Apps: English that has loaded once is
    // not read again, even when another language is installed.
    tables.install(QStringLiteral("de"), {});
    EXPECT_EQ(tables.lookup(QStringLiteral("앱")), QStringLiteral("Apps")) << "kept once loaded";
}

TEST(LocTables, KoreanInstallStillLoadsEnglishButNeverUsesIt)
{
    test::TestHome home;
    home.file(QStringLiteral("bundle/en.lproj/Localizable.strings"), QByteArray("\"앱\" = \"Apps\";"));
    LocTables tables(home.path(QStringLiteral("bundle")));
    tables.install(QStringLiteral("ko"), {});
    EXPECT_EQ(tables.lookup(QStringLiteral("앱")), QStringLiteral("앱"));
    // Loaded by the first install: switching on after the file is gone still finds it.
    QFile::remove(home.path(QStringLiteral("bundle/en.lproj/Localizable.strings")));
    tables.install(QStringLiteral("ja"), {});
    EXPECT_EQ(tables.lookup(QStringLiteral("앱")), QStringLiteral("Apps"));
}

TEST(LocTables, FreshTablesAnswerInKorean)
{
    // No folder is given and nothing is installed, so lookup() has no entries to draw on and hands
    // back the key, which is the Korean text itself.
    LocTables tables;
    EXPECT_EQ(tables.lookup(QStringLiteral("캐시")), QStringLiteral("캐시"));
}
