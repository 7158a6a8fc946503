// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CaptureFolder.h"

#include "platform/LinuxPlaces.h"
#include "platform/ShellCaptureWords.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <utility>

namespace tidora::CaptureFolder {

namespace {

// GNOME Shell's own translations of its "Screenshots" folder (gnome-shell.mo 43), for when the shell's
// catalogues are not installed; a language that is not here keeps the English name, as the shell does.
constexpr std::pair<const char*, const char*> kGnomeNames[] = {
    {"ab", "Аекран ақәҭыхра"},
    {"be", "Здымкі экрана"},
    {"bg", "Снимки на екрана"},
    {"ca", "Captures de pantalla"},
    {"cs", "Snímky obrazovky"},
    {"da", "Skærmbilleder"},
    {"de", "Bildschirmfotos"},
    {"el", "Στιγμιότυπα οθόνης"},
    {"es", "Capturas de pantalla"},
    {"eu", "Pantaila-argazkiak"},
    {"fa", "نماگرفت‌ها"},
    {"fi", "Kuvakaappaukset"},
    {"fr", "Captures d’écran"},
    {"fur", "Videadis"},
    {"gl", "Capturas de pantalla"},
    {"he", "צילומי מסך"},
    {"hr", "Slike zaslona"},
    {"hu", "Képernyőképek"},
    {"ia", "Capturas de schermo"},
    {"id", "Cuplikan Layar"},
    {"ie", "Capturas de ecran"},
    {"is", "Skjámyndir"},
    {"it", "Schermate"},
    {"ja", "スクリーンショット"},
    {"ka", "ეკრანის ანაბეჭდები"},
    {"kk", "Скриншоттар"},
    {"ko", "스크린샷"},
    {"lt", "Ekrano nuotraukos"},
    {"lv", "Ekrānattēli"},
    {"ne", "स्क्रिनसट"},
    {"nl", "Schermafdrukken"},
    {"oc", "Capturas d'ecran"},
    {"pa", "ਸਕਰੀਨਸ਼ਾਟ"},
    {"pl", "Zrzuty ekranu"},
    {"pt", "Capturas de ecrã"},
    {"pt_BR", "Capturas de tela"},
    {"ru", "Снимки экрана"},
    {"sk", "Snímky obrazovky"},
    {"sl", "Zaslonske slike"},
    {"sr", "Снимци екрана"},
    {"sv", "Skärmbilder"},
    {"th", "จับภาพหน้าจอ"},
    {"tr", "Ekran Görüntüleri"},
    {"ug", "ئېكران كۆرۈنۈشى"},
    {"uk", "Знімки екрана"},
    {"vi", "Chụp màn hình"},
    {"zh_CN", "截图"},
    {"zh_TW", "螢幕快照"},
};

// "de_DE.UTF-8@euro" → "de_DE", keeping a script modifier such as "@latin" that names its own catalogue.
QString localeName(QString language)
{
    const qsizetype dot = language.indexOf(QLatin1Char('.'));
    const qsizetype at = language.indexOf(QLatin1Char('@'));
    QString modifier = at >= 0 ? language.mid(at) : QString();
    if (dot >= 0)
        language.truncate(dot);
    else if (at >= 0)
        language.truncate(at);
    return modifier == QLatin1String("@latin") ? language + modifier : language;
}

std::optional<QString> translated(const QString& name)
{
    for (const auto& [code, word] : kGnomeNames)
        if (name == QLatin1String(code))
            return QString::fromUtf8(word);
    return std::nullopt;
}

} // namespace

QString gnomeName(const QString& language)
{
    return gnomeName(language, ShellCaptureWords::installed().screenshotFolders);
}

QString gnomeName(const QString& language, const QHash<QString, QString>& installed)
{
    const QString name = localeName(language.trimmed());
    QStringList candidates{name};
    // "pt_PT" has no catalogue of its own: the language's one answers.
    if (const qsizetype underscore = name.indexOf(QLatin1Char('_')); underscore > 0)
        candidates << name.left(underscore);
    for (const QString& candidate : candidates) {
        if (const auto word = installed.constFind(candidate); word != installed.cend())
            return *word;
        if (const auto word = translated(candidate))
            return *word;
    }
    return QStringLiteral("Screenshots");
}

QString sessionLanguage()
{
    // LANGUAGE is a list in order of preference; its first entry is the catalogue the shell uses.
    const QString list = qEnvironmentVariable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    if (!list.isEmpty())
        return list;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

QString forCollecting(const LinuxPlaces& places, const QString& language, const QString& desktop)
{
    const QString pictures = places.userDir(LinuxPlaces::UserDir::pictures);
    const QStringList spectacle = places.spectacleFolders();
    // Spectacle saves to Pictures when its settings name no folder; on another desktop that is only
    // its leftover default, not where this desktop's screenshots go.
    if (!spectacle.isEmpty() && (desktop.split(QLatin1Char(':')).contains(QLatin1String("KDE"), Qt::CaseInsensitive) ||
                                 spectacle.first() != pictures))
        return spectacle.first();
    const QString own = QDir::cleanPath(pictures + QLatin1Char('/') + gnomeName(language));
    if (QFileInfo(own).isDir())
        return own;
    QStringList others;
    for (const auto& [code, word] : kGnomeNames)
        others << QString::fromUtf8(word);
    QStringList installed = ShellCaptureWords::installed().screenshotFolders.values();
    installed.sort();
    others << installed;
    for (const QString& word : others) {
        const QString other = QDir::cleanPath(pictures + QLatin1Char('/') + word);
        if (QFileInfo(other).isDir())
            return other;
    }
    const QString english = QDir::cleanPath(pictures + QStringLiteral("/Screenshots"));
    return QFileInfo(english).isDir() ? english : own;
}

QString forCollecting(const LinuxPlaces& places)
{
    return forCollecting(places, sessionLanguage(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace tidora::CaptureFolder
