// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScreenLanguages.h"

#include "support/OffscreenScreens.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "ui/AppStyle.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tidora::test {

// Prepares the tools that draw screens: the environment and application they run in, the folders
// named on their command line, and the languages and text sizes they draw. Constructing a
// ScreenToolApp runs prepareOffscreen before the QApplication base exists and prepareScreens after
// it. Both argument readers go through one check that prints the usage and yields nothing when the
// arguments will not do. For each entry of screenVariants, useLanguage can then store the text
// size and switch the language.
void prepareOffscreen()
{
    useOffscreenScreens();
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", TIDORA_TEST_ROOT);
}

void prepareScreens()
{
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    Motion::setEnabled(false);
}

namespace {

// Called inside the base-class initializer, so the environment is set before the QApplication
// constructor runs and picks its platform. It hands back the same reference because QApplication
// keeps argc by reference.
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

namespace {

// Whether the arguments ask for the usage, or hold an option where a folder belongs; says which.
bool refused(int argc, char** argv, int folders, const QString& usage)
{
    // Options are looked for before the arguments are counted, so "--help" alone prints the usage
    // to stdout and not the error below.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            QTextStream(stdout) << "usage: " << usage << "\n";
            return true;
        }
        if (arg.startsWith(QLatin1Char('-'))) {
            QTextStream(stderr) << "not a folder: " << arg << "\nusage: " << usage << "\n";
            return true;
        }
    }
    // argc counts the program name too: two folders need an argc of at least 3.
    if (argc < folders + 1) {
        QTextStream(stderr) << "usage: " << usage << "\n";
        return true;
    }
    return false;
}

} // namespace

std::optional<QString> outputFolder(int argc, char** argv, const char* usage)
{
    if (refused(argc, argv, 1, QString::fromLatin1(usage)))
        return std::nullopt;
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    return out;
}

std::optional<ScreenToolPaths> screenToolPaths(int argc, char** argv, const char* tool)
{
    if (refused(argc, argv, 2, QString::fromLatin1(tool) + QStringLiteral(" OUT_DIR HOME")))
        return std::nullopt;
    ScreenToolPaths paths{QDir(QString::fromLocal8Bit(argv[1])).absolutePath(),
                          QDir(QString::fromLocal8Bit(argv[2])).absolutePath()};
    // The home is checked before the output folder is made, so a mistyped home leaves no empty
    // folder behind.
    if (!QFileInfo(paths.home).isDir()) {
        QTextStream(stderr) << "no such home: " << paths.home << " (scripts/demo-home makes a sample one)\n";
        return std::nullopt;
    }
    QDir().mkpath(paths.out);
    return paths;
}

const QList<ScreenVariant>& screenVariants()
{
    // Built on the first call and kept: changing the environment variable later has no effect.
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
            // The suffix is 6 characters long: "fi:large" gives the code "fi", the folder
            // "fi-large" and the larger text.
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
    // Korean has a table too: the few texts that name this platform's places instead of the Mac's.
    LocTables::shared().install(code, LocTables::load(code));
    LocState::set(code);
}

void useLanguage(AppLanguage language, bool largeText)
{
    // Stored first, so whatever the language change sets off already finds the new size in the
    // settings.
    useLargeText(largeText);
    Loc::shared().setLanguage(language);
}

} // namespace tidora::test
