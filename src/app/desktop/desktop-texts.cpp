// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the desktop entry and the AppStream metainfo with their texts in every interface language,
// from the same translation tables the window reads (build time):
//   tidora-desktop-texts IN OUT
// A line holding a marker such as {{comment}} is written once in English, then once per language with
// the translation: "Comment[de]=…" in a .desktop file, <summary xml:lang="de"> or <p xml:lang="de"> in XML.
#include "core/AppLanguage.h"
#include "core/Localization.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <map>

using namespace tidora;

namespace {

// The Korean texts, keyed like every text the window shows.
const QHash<QString, QString>& placeholders()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("genericName"), QStringLiteral("디스크 정리")},
        {QStringLiteral("comment"), QStringLiteral("되찾을 수 있는 공간을 찾아, 고른 항목만 휴지통으로 옮겨요")},
        // The words a search in the application menu finds Tidora by, each ended by a semicolon.
        {QStringLiteral("keywords"),
         QStringLiteral("디스크;공간;저장 공간;정리;청소;캐시;정크;휴지통;큰 파일;남은 파일;")},
        // The software centre's description of Tidora and the captions of its screenshots.
        {QStringLiteral("aboutFinds"),
         QStringLiteral(
             "Tidora는 되찾을 수 있는 공간을 찾아요. 캐시, 로그, 다운로드, 스크린샷, 큰 파일, 앱과 지운 앱이 "
             "남긴 파일, 개발자 캐시, 오래된 휴대폰 백업까지요.")},
        {QStringLiteral("aboutGrades"),
         QStringLiteral(
             "모든 항목에 안전·확인 필요·위험 등급을 매겨서, 지워도 괜찮은 것과 한 번 더 볼 것을 한눈에 알 수 "
             "있어요.")},
        {QStringLiteral("aboutTrash"),
         QStringLiteral(
             "어떤 파일도 그 자리에서 지우지 않아요. 확인한 것만 휴지통으로 옮기고, 안전장치가 시스템 폴더와 "
             "개인 폴더를 지켜요. 휴지통을 비우기 전까지는 정리 이력에서 모든 파일을 되돌릴 수 있어요.")},
        {QStringLiteral("captionOverview"),
         QStringLiteral("남은 공간, 지금 정리할 수 있는 것, 휴지통에 쌓인 것을 한눈에")},
        {QStringLiteral("captionCaches"), QStringLiteral("크기와 함께 보는 앱 캐시, 안전한 것은 미리 골라 둬요")},
        {QStringLiteral("captionDownloads"),
         QStringLiteral("다운로드 폴더의 설치 파일과 압축 파일, 앱이 설치돼 있는지 함께 보여 줘요")},
    };
    return map;
}

// Desktop entries and AppStream name languages as POSIX locales do.
QString localeTag(const QString& code)
{
    if (code == QLatin1String("zh-Hans"))
        return QStringLiteral("zh_CN");
    if (code == QLatin1String("zh-Hant"))
        return QStringLiteral("zh_TW");
    return QString(code).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString escapeDesktop(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

QString escapeXml(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// The line for one language; an empty tag is the untranslated (English) line.
QString tagged(QString line, const QString& tag, bool xml)
{
    if (tag.isEmpty())
        return line;
    if (xml) {
        const qsizetype open = line.indexOf(QLatin1Char('<'));
        const qsizetype nameEnd = line.indexOf(QRegularExpression(QStringLiteral("[ />]")), open + 1);
        return line.insert(nameEnd, QStringLiteral(" xml:lang=\"") + tag + QLatin1Char('"'));
    }
    return line.insert(line.indexOf(QLatin1Char('=')), QLatin1Char('[') + tag + QLatin1Char(']'));
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: tidora-desktop-texts IN OUT\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << in.fileName() << "\n";
        return 1;
    }
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    const bool xml = outPath.endsWith(QLatin1String(".xml"));

    const QHash<QString, QString> english = LocTables::load(QStringLiteral("en"));
    // Sorted by tag, so the files only change when a text does.
    std::map<QString, QHash<QString, QString>> tables;
    for (AppLanguage language : AppLanguages::all()) {
        const QString code = AppLanguages::code(language);
        if (language == AppLanguage::system || language == AppLanguage::en)
            continue;
        QHash<QString, QString> table;
        if (language == AppLanguage::ko) {
            // The keys are the Korean texts.
            for (const QString& key : placeholders())
                table.insert(key, key);
        } else {
            table = LocTables::load(code);
        }
        tables[localeTag(code)] = table;
    }

    static const QRegularExpression marker(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString out;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QRegularExpressionMatch m = marker.match(line);
        if (!m.hasMatch()) {
            out += line + (n + 1 < lines.size() ? QStringLiteral("\n") : QString());
            continue;
        }
        const QString key = placeholders().value(m.captured(1));
        if (key.isEmpty() || english.value(key).isEmpty()) {
            err << in.fileName() << ":" << n + 1 << ": no English text for " << m.captured(0) << "\n";
            return 1;
        }
        const bool list = m.captured(1) == QLatin1String("keywords");
        const auto fill = [&](QString text, const QString& tag) {
            // A list ends with its separator, however its translator wrote it.
            if (list && !text.endsWith(QLatin1Char(';')))
                text += QLatin1Char(';');
            QString filled = line;
            filled.replace(m.capturedStart(), m.capturedLength(), xml ? escapeXml(text) : escapeDesktop(text));
            out += tagged(filled, tag, xml) + QLatin1Char('\n');
        };
        fill(english.value(key), {});
        for (const auto& [tag, table] : tables) {
            const QString text = table.value(key);
            if (!text.isEmpty() && text != english.value(key))
                fill(text, tag);
        }
    }

    QFile file(outPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toUtf8()) < 0) {
        err << "cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
