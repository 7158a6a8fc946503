// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppLanguage.h"
#include "core/Localization.h"
#include "features/screenshots/DesktopCaptureNames.h"
#include "features/screenshots/ScreenshotScan.h"
#include "platform/CaptureFolder.h"
#include "platform/MoCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

// Tidora's words for the Trash, the screenshots folder and the names captures get, held against the
// desktops' own translation catalogues where they are installed (`scripts/setup test` installs GNOME
// Files', GNOME Shell's, KDE's standard actions' and the XDG folder names'): each language says what
// its desktop says. A catalogue that is not installed is skipped, and the whole test when none is.

using namespace tidora;

namespace {

const QString kLocales = QStringLiteral("/usr/share/locale");

// The folder of the desktops' catalogues that holds the language's words.
QString catalogueLanguage(const QString& code)
{
    static const QHash<QString, QString> other{{QStringLiteral("pt-BR"), QStringLiteral("pt_BR")},
                                               {QStringLiteral("pt-PT"), QStringLiteral("pt")},
                                               {QStringLiteral("zh-Hans"), QStringLiteral("zh_CN")},
                                               {QStringLiteral("zh-Hant"), QStringLiteral("zh_TW")}};
    return other.value(code, code);
}

// The locale a session in the language names ("pt_PT", "zh_CN").
QString sessionLocale(const QString& code)
{
    return code == QLatin1String("pt-PT") ? QStringLiteral("pt_PT") : catalogueLanguage(code);
}

// A menu command as read: without its access key ("_V", "&M", "(_V)"), a closing "…", or case.
QString asRead(QString text)
{
    static const QRegularExpression key(QStringLiteral("\\s*\\((?:_|&)[^)]\\)|[_&]"));
    text.remove(key);
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed().toCaseFolded();
}

// A table's text for a Korean key: the translation, or the key itself in Korean.
QString tableText(const QString& code, const QString& key)
{
    const QString text = LocTables::load(code).value(key);
    return text.isEmpty() && code == QLatin1String("ko") ? key : text;
}

QStringList interfaceCodes()
{
    QStringList codes;
    for (AppLanguage language : AppLanguages::all())
        if (language != AppLanguage::system)
            codes << AppLanguages::code(language);
    return codes;
}

struct DesktopText {
    const char* domain;
    const char* msgid;
};

} // namespace

// The Trash, moving to it and emptying it are named as GNOME Files names them in that language, or as
// KDE does.
TEST(DesktopWords, TrashWordsAreTheDesktops)
{
    const struct {
        const char* key;
        QList<DesktopText> desktop;
    } words[] = {
        {"휴지통", {{"nautilus", "Trash"}}},
        {"휴지통으로 이동",
         {{"nautilus", "Mo_ve to Trash"},
          {"nautilus", "shortcut window\x04Move to trash"},
          {"kconfigwidgets5", "&Move to Trash"}}},
        {"휴지통 비우기", {{"nautilus", "Empty Trash"}, {"nautilus", "Empty _Trash"}}},
    };
    QHash<QString, QHash<QString, MoCatalog::Texts>> catalogues; // domain → language → texts
    for (const auto& word : words)
        for (const DesktopText& d : word.desktop) {
            QHash<QString, MoCatalog::Texts> found =
                MoCatalog::installed(kLocales, QString::fromUtf8(d.domain), {QString::fromUtf8(d.msgid)});
            for (auto it = found.cbegin(); it != found.cend(); ++it)
                catalogues[QString::fromUtf8(d.domain)][it.key()].insert(it.value());
        }
    if (catalogues.isEmpty())
        GTEST_SKIP() << "no catalogue of GNOME Files or KDE is installed (scripts/setup test installs them)";

    int checked = 0;
    for (const QString& code : interfaceCodes()) {
        for (const auto& word : words) {
            const QString key = QString::fromUtf8(word.key);
            QStringList desktop;
            bool gnome = false;
            for (const DesktopText& d : word.desktop) {
                const QString msgid = QString::fromUtf8(d.msgid);
                // English is what the catalogues translate from.
                const QString text =
                    code == QLatin1String("en")
                        ? msgid.section(QChar(0x04), -1)
                        : catalogues.value(QString::fromUtf8(d.domain)).value(catalogueLanguage(code)).value(msgid);
                if (text.isEmpty())
                    continue;
                desktop << asRead(text);
                gnome = gnome || qstrcmp(d.domain, "nautilus") == 0;
            }
            // Where the two desktops differ Tidora says what GNOME Files says, so KDE's word alone
            // decides nothing.
            if (!gnome)
                continue;
            ++checked;
            const QString ours = tableText(code, key);
            EXPECT_TRUE(desktop.contains(asRead(ours)))
                << code.toStdString() << " \"" << key.toStdString() << "\": Tidora says \"" << ours.toStdString()
                << "\", the desktop \"" << desktop.join(QStringLiteral("\" or \"")).toStdString() << "\"";
        }
    }
    EXPECT_GT(checked, 30);
}

// The screenshots folder GNOME Shell makes in every language it ships, as Tidora's table names it when
// the shell's catalogues are absent; a language the shell leaves untranslated keeps "Screenshots".
TEST(DesktopWords, ScreenshotFoldersAreTheShells)
{
    const QString domain = QStringLiteral("gnome-shell");
    const QHash<QString, MoCatalog::Texts> shell =
        MoCatalog::installed(kLocales, domain, {QStringLiteral("Screenshots"), QStringLiteral("Screenshot from %s")});
    if (shell.isEmpty())
        GTEST_SKIP() << "GNOME Shell's catalogues are not installed (scripts/setup test installs them)";
    for (auto it = shell.cbegin(); it != shell.cend(); ++it) {
        // "ca@valencia" and the like are catalogues a session names by a modifier this lookup does not keep.
        if (it.key().contains(QLatin1Char('@')) && !it.key().endsWith(QLatin1String("@latin")))
            continue;
        const QString folder = it.value().value(QStringLiteral("Screenshots"), QStringLiteral("Screenshots"));
        EXPECT_EQ(CaptureFolder::gnomeName(it.key(), {}), folder) << it.key().toStdString();
    }

    // The old history line names the folder as the desktop does: its Pictures folder, then the shell's.
    const QHash<QString, MoCatalog::Texts> pictures =
        MoCatalog::installed(kLocales, QStringLiteral("xdg-user-dirs"), {QStringLiteral("Pictures")});
    if (pictures.isEmpty())
        GTEST_SKIP() << "xdg-user-dirs' catalogues are not installed (scripts/setup test installs them)";
    const QString key = QStringLiteral("%1$@장 → 사진/스크린샷");
    for (const QString& code : interfaceCodes()) {
        const QString picturesName =
            pictures.value(catalogueLanguage(code)).value(QStringLiteral("Pictures"), QStringLiteral("Pictures"));
        const QString path = picturesName + QLatin1Char('/') + CaptureFolder::gnomeName(sessionLocale(code), {});
        const auto line = selectPlurals(tableText(code, key), {Count(2)}, code);
        ASSERT_TRUE(line) << code.toStdString();
        EXPECT_TRUE(line->endsWith(QStringLiteral("→ ") + path))
            << code.toStdString() << ": \"" << line->toStdString() << "\" should name " << path.toStdString();
    }
}

// Every name GNOME Shell gives a capture in the languages it ships, as Tidora's table knows it when the
// shell's catalogues are absent: a screenshot's and a recording's, with a counter for a taken name.
TEST(DesktopWords, CaptureNamesAreTheShells)
{
    const QStringList shots{QStringLiteral("Screenshot from %s"), QStringLiteral("Screenshot From %s")};
    const QStringList casts{QStringLiteral("Screencast from %d %t.webm"), QStringLiteral("Screencast From %d %t.webm")};
    const QHash<QString, MoCatalog::Texts> shell =
        MoCatalog::installed(kLocales, QStringLiteral("gnome-shell"), shots + casts);
    if (shell.isEmpty())
        GTEST_SKIP() << "GNOME Shell's catalogues are not installed (scripts/setup test installs them)";
    const DesktopCaptureNames::Matcher table;
    const QString date = QStringLiteral("2026-03-04");
    const QString time = QStringLiteral("10-11-12");
    int checked = 0;
    for (auto it = shell.cbegin(); it != shell.cend(); ++it) {
        for (auto text = it.value().cbegin(); text != it.value().cend(); ++text) {
            const bool recording = casts.contains(text.key());
            QString name = text.value();
            // A translation that dropped the date, or has no words but it, could never tell a capture.
            const bool dated = recording ? name.contains(QLatin1String("%d")) && name.contains(QLatin1String("%t"))
                                         : name.contains(QLatin1String("%s"));
            if (!dated)
                continue;
            name.replace(QLatin1String("%s"), date + QLatin1Char(' ') + time)
                .replace(QLatin1String("%d"), date)
                .replace(QLatin1String("%t"), time);
            if (!recording)
                name += QStringLiteral(".png");
            QString words = text.value();
            for (const char* code : {"%s", "%d", "%t", ".webm"})
                words.remove(QLatin1String(code));
            if (!ScreenshotScan::hasCaptureExtension(name) ||
                std::none_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetter(); }))
                continue;
            ++checked;
            EXPECT_TRUE(table.matches(name)) << it.key().toStdString() << ": " << name.toStdString();
            QString taken = name;
            taken.insert(taken.lastIndexOf(QLatin1Char('.')), QStringLiteral("-1"));
            EXPECT_TRUE(table.matches(taken)) << it.key().toStdString() << ": " << taken.toStdString();
        }
    }
    EXPECT_GT(checked, 40);
}

// The guide's picture of the file manager's Properties › Permissions, and the texts that send the user
// there, use GNOME Files' own words for the tab, the access and its choices.
TEST(DesktopWords, PermissionWordsAreGnomeFiles)
{
    const struct {
        const char* key;
        const char* msgid;
    } words[] = {
        {"권한", "Permissions"}, {"접근", "Access"}, {"파일에 접근", "Access files"}, {"접근 권한 없음", "None"}};
    const char* const guides[] = {
        "목록에서 Tidora를 찾아 스위치를 켜요",
        "**시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근**에서 Tidora를 켜면 옮길 수 있어요. "
        "켠 뒤 다시 시도해 주세요.",
        "시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근에서 Tidora를 켠 뒤\n‘다시 검사’를 눌러 주세요.",
    };
    QStringList msgids{QStringLiteral("Properties")};
    for (const auto& word : words)
        msgids << QString::fromUtf8(word.msgid);
    const QHash<QString, MoCatalog::Texts> files = MoCatalog::installed(kLocales, QStringLiteral("nautilus"), msgids);
    if (files.isEmpty())
        GTEST_SKIP() << "GNOME Files' catalogues are not installed (scripts/setup test installs them)";

    int checked = 0;
    for (const QString& code : interfaceCodes()) {
        // English is what the catalogues translate from.
        const auto desktop = [&](const QString& msgid) {
            return code == QLatin1String("en") ? msgid : files.value(catalogueLanguage(code)).value(msgid);
        };
        for (const auto& word : words) {
            const QString theirs = desktop(QString::fromUtf8(word.msgid));
            if (theirs.isEmpty())
                continue;
            ++checked;
            EXPECT_EQ(tableText(code, QString::fromUtf8(word.key)), theirs)
                << code.toStdString() << " \"" << word.key << "\"";
        }
        const QString properties = desktop(QStringLiteral("Properties"));
        const QString permissions = desktop(QStringLiteral("Permissions"));
        if (properties.isEmpty() || permissions.isEmpty())
            continue;
        const QString tab = properties + QStringLiteral(" › ") + permissions;
        for (const char* guide : guides) {
            const QString text = tableText(code, QString::fromUtf8(guide));
            EXPECT_TRUE(text.contains(tab))
                << code.toStdString() << ": \"" << text.toStdString() << "\" should name " << tab.toStdString();
        }
    }
    EXPECT_GT(checked, 60);
}

// Words a Mac user reads and a Linux desktop does not say, each kept out of the tables by the fault it
// once was: the Mac spellings where GNOME has its own, the Mail app in the folder-access texts, wordings
// that read wrong. A key restricts a case to that text; without one every text of the table is read.
TEST(DesktopWords, MacWordsStayOut)
{
    const struct {
        const char* code;
        const char* key;
        const char* pattern;
    } faults[] = {
        {"ja", nullptr, "フォルダ(?!ー)"},
        {"ja", nullptr, "コンピュータ(?!ー)"},
        {"ja", nullptr, "マネージャ(?!ー)"},
        {"ja", nullptr, "ウインドウ"},
        {"de", nullptr, "(?i)widerruf"},
        {"de", "휴지통에 있는 %1$@개, %2$@가 Mac에서 완전히 지워져요.", "Das #"},
        {"de", "접근 권한 없음", "^Keine$"},
        {"zh-Hans", nullptr, "截屏"},
        {"ru", nullptr, "› Права"},
        {"ru", "켜는 방법 보기", "^Показать как$"},
        {"fr", "권한", "Autorisations"},
        {"fr", "켜는 방법 보기", "Montrez"},
        {"pt-BR", "켜는 방법 보기", "^Mostrar como$"},
        {"pt-BR", nullptr, "Esvaziar (\\*\\*)?não pode"},
    };
    for (const auto& f : faults) {
        const QString code = QString::fromUtf8(f.code);
        const QHash<QString, QString> table = LocTables::load(code);
        ASSERT_FALSE(table.isEmpty()) << f.code;
        if (f.key) {
            EXPECT_TRUE(table.contains(QString::fromUtf8(f.key))) << f.code << " has no \"" << f.key << "\"";
        }
        const QRegularExpression pattern(QString::fromUtf8(f.pattern));
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!f.key || it.key() == QString::fromUtf8(f.key)) {
                EXPECT_FALSE(pattern.match(it.value()).hasMatch())
                    << f.code << " \"" << it.key().toStdString() << "\" says \"" << it.value().toStdString() << "\"";
            }
        }
    }

    // What the folder access lets Tidora read on Linux is the Trash and the applications' data: no
    // language names the Mac's Mail app there, in whatever case its word takes.
    const QStringList access{QStringLiteral("허용돼 있어요. 휴지통 크기와 메일·앱 데이터까지 살펴볼 수 있어요."),
                             QStringLiteral("메일과 다른 앱의 데이터까지 살펴보려면 필요해요. 없어도 기본 정리는 할 수 "
                                            "있어요.")};
    for (const QString& code : interfaceCodes()) {
        QString mail = tableText(code, QStringLiteral("메일"));
        ASSERT_FALSE(mail.isEmpty()) << code.toStdString();
        if (mail.size() >= 5)
            mail.chop(1); // "Почта", "Почту"
        for (const QString& key : access) {
            const QString text = tableText(code, key);
            EXPECT_FALSE(text.isEmpty()) << code.toStdString();
            EXPECT_FALSE(text.contains(mail)) << code.toStdString() << ": \"" << text.toStdString() << "\"";
        }
    }
}
