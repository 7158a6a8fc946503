// Renders every shared interface component in each of its states to PNG sheets, in Korean and
// English (and English with the larger text), with motion switched off:
//   tidora-gallery OUT_DIR
#include "support/GalleryPages.h"
#include "support/TestHome.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace tidora;
namespace gallery = tidora::test::gallery;

namespace {

void renderAll(const QString& dir)
{
    gallery::setOutput(dir);
    QDir().mkpath(dir);
    gallery::palette();
    gallery::symbols();
    gallery::riskBadges();
    gallery::selection();
    gallery::furniture();
    gallery::buttons();
    gallery::figures();
    gallery::layers();
}

void useLanguage(const QString& code)
{
    LocTables::shared().install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : LocTables::load(code));
    LocState::set(code);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", TIDORA_TEST_ROOT);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    if (argc < 2) {
        QTextStream(stderr) << "usage: tidora-gallery OUT_DIR\n";
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Read the text-size setting from a throw-away home, never from the user's own settings.
    tidora::test::TestHome home;
    Motion::setEnabled(false);
    for (const QString& code : {QStringLiteral("ko"), QStringLiteral("en")}) {
        useLanguage(code);
        AppPaths::defaults()->setValue(QStringLiteral("largeText"), false);
        renderAll(out + QLatin1Char('/') + code);
    }
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    renderAll(out + QStringLiteral("/en-large"));
    useLanguage(QStringLiteral("ko"));
    QTextStream(stdout) << "gallery written to " << out << (gallery::failures() ? " with failures\n" : "\n");
    return gallery::failures() ? 1 : 0;
}
