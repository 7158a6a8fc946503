#include "support/ScreenLanguages.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "ui/AppStyle.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QHash>

namespace tidora::test {

void prepareOffscreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", TIDORA_TEST_ROOT);
}

void prepareScreens()
{
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    Motion::setEnabled(false);
}

namespace {

int& beforeApplication(int& argc)
{
    prepareOffscreen();
    qputenv("TIDORA_UNDER_TEST", "1"); // no update checks from a screenshot run
    return argc;
}

} // namespace

ScreenToolApp::ScreenToolApp(int& argc, char** argv) : QApplication(beforeApplication(argc), argv)
{
    AppStyle::apply(*this);
    prepareScreens();
}

std::optional<ScreenToolPaths> screenToolPaths(int argc, char** argv, const char* tool, const QString& marker)
{
    if (argc < 3) {
        QTextStream(stderr) << "usage: " << tool << " OUT_DIR SAMPLE_HOME\n";
        return std::nullopt;
    }
    ScreenToolPaths paths{QDir(QString::fromLocal8Bit(argv[1])).absolutePath(),
                          QDir(QString::fromLocal8Bit(argv[2])).absolutePath()};
    if (!QDir(paths.home + QLatin1Char('/') + marker).exists()) {
        QTextStream(stderr) << "no sample home in " << paths.home << " (scripts/demo-home makes one)\n";
        return std::nullopt;
    }
    QDir().mkpath(paths.out);
    return paths;
}

const QList<ScreenVariant>& screenVariants()
{
    static const QList<ScreenVariant> variants = [] {
        // TIDORA_SCREEN_LANGS="de fi:large" picks other languages; an unknown code is skipped.
        const QString chosen = qEnvironmentVariable("TIDORA_SCREEN_LANGS");
        if (chosen.trimmed().isEmpty())
            return QList<ScreenVariant>{
                {AppLanguage::ko, QStringLiteral("ko"), false},
                {AppLanguage::en, QStringLiteral("en"), false},
                {AppLanguage::en, QStringLiteral("en-large"), true},
            };
        QList<ScreenVariant> list;
        for (const QString& word : chosen.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool large = word.endsWith(QLatin1String(":large"));
            const QString code = large ? word.chopped(6) : word;
            if (const auto language = AppLanguages::fromCode(code))
                list << ScreenVariant{*language, large ? code + QStringLiteral("-large") : code, large};
            else
                QTextStream(stderr) << "unknown language: " << code << '\n';
        }
        return list;
    }();
    return variants;
}

void useLargeText(bool on)
{
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), on);
}

void useTables(const QString& code)
{
    LocTables::shared().install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : LocTables::load(code));
    LocState::set(code);
}

void useLanguage(AppLanguage language, bool largeText)
{
    useLargeText(largeText);
    Loc::shared().setLanguage(language);
}

} // namespace tidora::test
