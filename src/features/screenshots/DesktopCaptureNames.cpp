// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/DesktopCaptureNames.h"

#include "platform/ShellCaptureWords.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace tidora::DesktopCaptureNames {

namespace {

Q_LOGGING_CATEGORY(lcCaptureNames, "tidora.captures")

// The translations as gnome-shell 43 and gnome-screenshot 41 ship them, for when the shell's own
// catalogues are not installed. Left out are those that name no words at all (a bare date is no
// capture name), none of the date, or that put the extension inside the name, so that the file has
// none a capture has.
// GNOME Shell 42+ "Screenshot from %s" (later "Screenshot From %s"), %s being "2026-03-04 10-11-12"; a name
// already taken gets "-1", "-2", … before ".png".
const char* const kGnomeShellShots[] = {
    "%s аҟынтә аекран аҭыхра",
    "Здымак экрана ад %s",
    "Снимка на екрана на %s",
    "Captura de pantalla de %s",
    "Snímek obrazovky z %s",
    "Skærmbillede fra %s",
    "Bildschirmfoto vom %s",
    "Στιγμιότυπο οθόνης από %s",
    "Screenshot from %s",
    "Captura desde %s",
    "نماگرفت از %s",
    "Kuvakaappaus - %s",
    "Capture d’écran du %s",
    "Videade di %s",
    "צילום מסך מ־%s",
    "Slika zaslona %s",
    "Képernyőkép ekkor: %s",
    "Cuplikan layar dari %s",
    "Captura de %s",
    "Skjámynd frá %s",
    "Schermata del %s",
    "ეკრანის ანაბეჭდი %s-დან",
    "Скриншот, уақыты %s",
    "스크린샷 %s",
    "Ekrano nuotrauka iš %s",
    "Ekrānattēls no %s",
    "%s बाट स्क्रिनसट",
    "Schermafdruk van %s",
    "Captura d'ecran de %s",
    "%s ਤੋਂ ਸਕਰੀਨਸ਼ਾਟ",
    "Zrzut ekranu z %s",
    "Captura de ecrã de %s",
    "Captura de tela de %s",
    "Снимок экрана от %s",
    "Snímka obrazovky zo dňa %s",
    "Zaslonska slika %s",
    "Снимак екрана направљен дана %s",
    "Skärmbild från %s",
    "Ekran Görüntüsü - %s",
    "Знімок екрана з %s",
    "Chụp màn hình từ %s",
    "截图 %s",
    "螢幕快照 %s",
    "Screenshot From %s",
};
// GNOME Shell's "Screencast from %d %t.webm" (later "Screencast From …"), %d the date and %t the time as above;
// the recorder puts its own extension in place of ".webm".
const char* const kGnomeShellCasts[] = {
    "Аекран анҵара  %d %t.webm аҟынтә",
    "Запіс экрана ад %d %t.webm",
    "Запис на екрана на %d %t.webm",
    "Enregistrament de pantalla des de %d %t.webm",
    "Záznam obrazovky z %d %t.webm",
    "Skærmoptagelse fra %d %t.webm",
    "Bildschirmaufzeichnung vom %d, %t.webm",
    "Βίντεο οθόνης από %d %t.webm",
    "Screencast from %d %t.webm",
    "Grabación de pantalla desde %d %t.webm",
    "ضبط صفحه از %t %d.webm",
    "Näyttötallennevideo - %d %t.webm",
    "Capture vidéo du %d %t.webm",
    "Filmât di %d %t.webm",
    "הקלטת מסך מ־%d %t.webm",
    "Snimka zaslona %d %t.webm",
    "Képernyőfelvétel ekkor: %d %t.webm",
    "Screencast dari %d %t.webm",
    "Skjámyndskeið frá %d %t.webm",
    "Video del %d %t.webm",
    "ეკრანის ვიდეოჩანაწერი %d %t-დან.webm",
    "Скринкаст, уақыты %d %t.webm",
    "스크린캐스트 %d %t.webm",
    "Ekrano įrašas iš %d %t.webm",
    "Ekrānieraksts %d %t.webm",
    "%d %t.webm बाट स्क्रिनकास्ट",
    "Schermopname van %d %t.webm",
    "Captura vidèo del %d a %t.webm",
    "%d %t.webm ਤੋਂ ਸਕਰੀਨਕਾਸਟ",
    "Nagranie ekranu z %d %t.webm",
    "Gravação de ecrã a partir de %d %t.webm",
    "Gravação de tela de %d %t.webm",
    "Запись экрана от %d %t.webm",
    "Záznam obrazovky zo dňa %d %t.webm",
    "Zaslonski posnetek %d %t.webm",
    "Видео снимак направљен дана %d %t.webm",
    "Skärminspelning från %d %t.webm",
    "Ekran Kaydı - %d %t.webm",
    "Запис з %d %t.webm",
    "Quay phim màn hình từ %d %t.webm",
    "录屏 %d %t.webm",
    "螢幕錄影 %d %t.webm",
    "Screencast From %d %t.webm",
};
// GNOME Screenshot's "Screenshot from %s.%s" and "Screenshot from %s - %d.%s": the date and time (with ":"
// between the time's parts in its older releases), the counter of a name already taken, the extension.
const char* const kGnomeScreenshotNames[] = {
    "Skermskoot op %s.%s",
    "Skermskoot op %s - %d.%s",
    "Captura de pantalla de %s.%s",
    "Captura de pantalla de %s - %d.%s",
    "لقطة شاشة من %s.%s",
    "لقطة شاشة من %s - %d.%s",
    "স্ক্ৰিনশ্বট য'ৰ পৰা লোৱা হৈছে সেই %s.%s",
    "%s ৰ পৰা স্ক্ৰিনশ্বট - %d.%s",
    "Экранны здымак з %s.%s",
    "Экранны здымак з %s - %d.%s",
    "Снимка от %s.%s",
    "Снимка от %s — %d.%s",
    "Slika iz %s.%s",
    "Slika iz %s - %d.%s",
    "Captura de %s.%s",
    "Captura de %s - %d.%s",
    "وێنەی شاشە لە %s.%s",
    "وێنەی شاشە لە %s - %d.%s",
    "Snímek obrazovky pořízený %s.%s",
    "Snímek obrazovky pořízený %s – %d.%s",
    "Skærmbillede fra %s.%s",
    "Skærmbillede fra %s - %d.%s",
    "Bildschirmfoto vom %s.%s",
    "Bildschirmfoto vom %s - %d.%s",
    "Στιγμιότυπο από %s.%s",
    "Στιγμιότυπο από %s - %d.%s",
    "Screenshot from %s.%s",
    "Screenshot from %s - %d.%s",
    "Ekrankopio de %s.%s",
    "Ekrankopio de %s - %d.%s",
    "Ekraanipilt %s.%s",
    "Ekraanipilt %s - %d.%s",
    "Pantaila-argazkia_%s.%s",
    "Pantaila-argazkia_%s_%d.%s",
    "نماگرفت از %s.%s",
    "نماگرفت از %s - %Id.%s",
    "Kuvakaappaus %s.%s",
    "Kuvakaappaus %s - %d.%s",
    "Capture d’écran du %s.%s",
    "Capture d’écran du %s - %d.%s",
    "Schermade dal %s.%s",
    "Schermade dal %s - %d.%s",
    "Gabháil Scáileáin ó %s.%s",
    "Gabháil Scáileáin ó %s - %d.%s",
    "Glacadh-sgrìn o %s.%s",
    "Glacadh-sgrìn o %s - %d.%s",
    "Captura de pantalla de %s.%s.png",
    "Captura de pantalla de %s - %d.%s.png",
    "%s માંથી સ્ક્રીનશોટ - %d.%s",
    "צילום מסך מ־%s.%s",
    "צילום מסך מ־%s – %d.%s",
    "Slika zaslona %s.%s",
    "Slika zaslona %s - %d.%s",
    "Képernyőkép – %s.%s",
    "Képernyőkép – %s – %d.%s",
    "Cuplikan layar dari %s.%s",
    "Cuplikan layar dari %s - %d.%s",
    "Skjámynd frá %s.%s",
    "Skjámynd frá %s - %d.%s",
    "Schermata del %s.%s",
    "Schermata del %s - %d.%s",
    "Скриншот %s.%s",
    "Скриншот %s - %d.%s",
    "រូបថត\u200Bអេក្រង់\u200Bពី %s.%s",
    "រូបថត\u200Bអេក្រង់\u200Bពី %s - %d.%s",
    "ತೆರೆಚಿತ್ರ, %s ಇಂದ - %d.%s",
    "스크린샷, %s.%s",
    "스크린샷, %s - %d.%s",
    "Ekrano nuotrauka iš %s.%s",
    "Ekrano nuotrauka iš %s - %d.%s",
    "Ekrānattēls %s.%s",
    "Ekrānattēls %s – %d.%s",
    "Tangkap layar dari %s.%s",
    "Tangkap layar dari %s - %d.%s",
    "Skjermbilde fra %s.%s",
    "Skjermbilde fra %s - %d.%s",
    "स्क्रिनसट %s.%s",
    "स्क्रिनसट %s - %d.%s",
    "Schermafdruk van %s.%s",
    "Schermafdruk van %s - %d.%s",
    "Captura del %s.%s",
    "Captura del %s - %d.%s",
    "%s ਤੋਂ ਸਕਰੀਨਸ਼ਾਟ.%s",
    "%s - %d ਤੋਂ ਸਕਰੀਨਸ਼ਾਟ.%s",
    "Zrzut ekranu z %s.%s",
    "Zrzut ekranu z %s - %d.%s",
    "Captura de ecrã de %s.%s",
    "Captura de ecrã de %s - %d.%s",
    "Captura de tela de %s.%s",
    "Captura de tela de %s - %d.%s",
    "Captură de ecran din %s.%s",
    "Captură de ecran din %s - %d.%s",
    "Снимок экрана от %s.%s",
    "Снимок экрана от %s - %d.%s",
    "Snímka obrazovky z %s.%s",
    "Snímka obrazovky z %s - %d.%s",
    "Zaslonska slika %s.%s",
    "Zaslonska slika %s – %d.%s",
    "Снимак екрана од %s.%s",
    "Снимак екрана од %s — %d.%s",
    "Snimak ekrana od %s.%s",
    "Snimak ekrana od %s — %d.%s",
    "Skärmbild från %s.%s",
    "Skärmbild från %s - %d.%s",
    "%s இலிருந்து திரைப்பிடிப்பு.%s",
    "%s இலிருந்து திரைப்பிடிப்பு - %d.%s",
    "%s నుండి తెరపట్టు - %d.%s",
    "Скриншот аз %s.%s",
    "Скриншот аз %s - %d.%s",
    "Ekran Görüntüsü - %s.%s",
    "Ekran Görüntüsü - %s - %d.%s",
    "Знімок екрана з %s.%s",
    "Знімок екрана, %s — %d.%s",
    "Hình chụp từ %s.%s",
    "Hình chụp từ %s - %d.%s",
    "%s屏幕截图.%s",
    "%s-%d屏幕截图.%s",
    "%s 的螢幕擷圖.%s",
    "%s 的螢幕擷圖 - %d.%s",
};

const QString kCaptureDate = QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}");
const QString kCaptureTime = QStringLiteral("[0-9]{2}[-:][0-9]{2}[-:][0-9]{2}");
const QString kCaptureCounter = QStringLiteral("[0-9]+");
const QString kCaptureExtension = QStringLiteral("[A-Za-z0-9]+");
// GNOME Shell's and Spectacle's way of making a taken name free.
const QString kCaptureTaken = QStringLiteral("(?:-[0-9]+)?");

enum class CaptureNameSource { shell, screenshotApp };

// The pattern of one translated name: its words as written, its placeholders as what fills them.
QString capturePattern(const QString& translated, CaptureNameSource source)
{
    QString text = translated.normalized(QString::NormalizationForm_C);
    if (source == CaptureNameSource::shell && text.endsWith(QLatin1String(".webm")))
        text.chop(5);
    // gnome-screenshot's last "%s" is the extension; the first is the date and time.
    const qsizetype extension = source == CaptureNameSource::screenshotApp ? text.lastIndexOf(QLatin1String("%s")) : -1;
    QString out;
    QString words;
    const auto flush = [&] {
        out += QRegularExpression::escape(words);
        words.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%') || i + 1 >= text.size()) {
            words += text.at(i);
            continue;
        }
        QChar code = text.at(i + 1);
        qsizetype length = 2;
        // "%Id": the counter in the locale's digits, which the files still write in ASCII.
        if (code == QLatin1Char('I') && i + 2 < text.size()) {
            code = text.at(i + 2);
            length = 3;
        }
        flush();
        if (code == QLatin1Char('s'))
            out += i == extension ? kCaptureExtension : kCaptureDate + QLatin1Char(' ') + kCaptureTime;
        else if (code == QLatin1Char('d'))
            out += source == CaptureNameSource::shell ? kCaptureDate : kCaptureCounter;
        else if (code == QLatin1Char('t'))
            out += kCaptureTime;
        else
            words += text.mid(i, length);
        i += length - 1;
    }
    flush();
    if (source == CaptureNameSource::shell)
        out += kCaptureTaken + QStringLiteral("\\.") + kCaptureExtension;
    return out;
}

// Past this a translation is no name the shell writes but text made to fill a pattern.
constexpr qsizetype kTranslationLimit = 200;

// The start of a translation, for a warning that must not repeat all of it.
QString shortened(const QString& translated)
{
    constexpr qsizetype kShown = 40;
    return translated.size() <= kShown ? translated : translated.left(kShown) + QChar(0x2026);
}

// Whether an installed translation names a capture as surely as those kept here: with the date and
// time, and words besides them. One without the date would take everyday names for captures, one
// without words every dated name. The shell fills each placeholder once; a translation that repeats
// one, or runs past the limit, would fill no name it writes, so it is passed over with a warning.
bool usable(const QString& translated, bool recording)
{
    const QStringList codes =
        recording ? QStringList{QStringLiteral("%d"), QStringLiteral("%t")} : QStringList{QStringLiteral("%s")};
    if (translated.size() > kTranslationLimit ||
        std::any_of(codes.cbegin(), codes.cend(), [&](const QString& code) { return translated.count(code) > 1; })) {
        qCWarning(lcCaptureNames) << "A capture name of the desktop's catalogue is passed over, as it is no name"
                                     " the desktop writes:"
                                  << shortened(translated);
        return false;
    }
    QString words = translated;
    words.remove(QStringLiteral(".webm"));
    for (const QString& code : codes) {
        if (!words.contains(code))
            return false;
        words.remove(code);
    }
    return std::any_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetter(); });
}

// One expression per name first, so a name that cannot become one costs only itself.
QList<QRegularExpression> compile(const QStringList& shellShots, const QStringList& shellCasts)
{
    QList<std::pair<QString, QString>> names; // pattern, the text it was made from
    const auto add = [&](const QString& text, CaptureNameSource source) {
        names.append({capturePattern(text, source), text});
    };
    // The shell's installed catalogues first: they may be newer than the words kept here.
    for (const QString& t : shellShots)
        if (usable(t, false))
            add(t, CaptureNameSource::shell);
    for (const QString& t : shellCasts)
        if (usable(t, true))
            add(t, CaptureNameSource::shell);
    for (const char* t : kGnomeShellShots)
        add(QString::fromUtf8(t), CaptureNameSource::shell);
    for (const char* t : kGnomeShellCasts)
        add(QString::fromUtf8(t), CaptureNameSource::shell);
    for (const char* t : kGnomeScreenshotNames)
        add(QString::fromUtf8(t), CaptureNameSource::screenshotApp);
    // Spectacle's default "Screenshot_%Y%M%D_%H%m%S" and its recordings', never translated.
    names.append({QStringLiteral("Screen(?:shot|cast)_[0-9]{8}_[0-9]{6}") + kCaptureTaken + QStringLiteral("\\.") +
                      kCaptureExtension,
                  QStringLiteral("Screenshot_%Y%M%D_%H%m%S")});
    QSet<QString> seen;
    QStringList valid;
    QList<QRegularExpression> out;
    for (const auto& [pattern, text] : std::as_const(names)) {
        if (seen.contains(pattern))
            continue;
        seen.insert(pattern);
        QRegularExpression compiled(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"));
        if (!compiled.isValid()) {
            qCWarning(lcCaptureNames) << "A capture name is passed over:" << compiled.errorString() << shortened(text);
            continue;
        }
        compiled.optimize();
        valid << pattern;
        out << compiled;
    }
    // Asked all at once the names answer many times faster; when together they pass the size an
    // expression may have (very many languages installed), each answers alone.
    QRegularExpression together(QStringLiteral("^(?:") + valid.join(QLatin1Char('|')) + QStringLiteral(")$"));
    if (!together.isValid())
        return out;
    together.optimize();
    return {together};
}

} // namespace

Matcher::Matcher(const QStringList& shellShots, const QStringList& shellCasts)
    : m_names(compile(shellShots, shellCasts))
{
}

bool Matcher::matches(const QString& fileName) const
{
    const QString name = fileName.normalized(QString::NormalizationForm_C);
    return std::any_of(m_names.cbegin(), m_names.cend(),
                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

bool matches(const QString& fileName)
{
    static const Matcher installed(ShellCaptureWords::installed().screenshotNames,
                                   ShellCaptureWords::installed().screencastNames);
    return installed.matches(fileName);
}

} // namespace tidora::DesktopCaptureNames
