// Lists the texts the main window cuts off, pane by pane and language by language, on a given home:
//   tidora-clip-report --home DIR --pane P [--langs "de fi ru"] [--large-text] [--apps-tab T] [--expand]
// Without --langs every interface language is checked. HOME and the XDG folders point into DIR and
// the settings are read from a copy, as tidora-screens does; the stand-ins of the macOS tools are on
// PATH when the home has answers for them (.demo-tools/).
#include "support/ClippedText.h"
#include "support/ScreenLanguages.h"
#include "support/Spin.h"
#include "support/TestHome.h"
#include "ui/AppStyle.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "core/AppLanguage.h"
#include "core/AppPaths.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tidora;

namespace {

// Counts an unloaded history as scanning too, so a false result means that the eight listed stores
// are idle, no smart scan runs and the history is loaded. The wait in main negates this before it
// measures any text.
bool anyScanning(const AppModel& m)
{
    // Pointers to the shared base class let one loop ask every store. A store missing from this
    // list would not be waited for.
    const QList<const CategoryStore*> stores{&m.installed(),  &m.orphans(), &m.caches(), &m.downloads(),
                                             &m.largeFiles(), &m.fcp(),     &m.dev(),    &m.backups()};
    for (const CategoryStore* s : stores)
        if (s->isScanning())
            return true;
    return m.isSmartScanning() || !m.history().isLoaded();
}

} // namespace

int main(int argc, char** argv)
{
    // Runs before QApplication is built, because Qt picks its platform plugin during that
    // construction. The variable below is likewise set early, so code run from there on can see
    // it.
    test::prepareOffscreen();
    qputenv("TIDORA_UNDER_TEST", "1");
    QApplication app(argc, argv);
    tidora::AppStyle::apply(app);
    test::prepareScreens();

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("home"), QStringLiteral("The home folder to show."), QStringLiteral("DIR")});
    args.addOption({QStringLiteral("pane"), QStringLiteral("The pane (e.g. caches)."), QStringLiteral("P")});
    args.addOption({QStringLiteral("langs"), QStringLiteral("Language codes, space-separated."), QStringLiteral("L")});
    args.addOption({QStringLiteral("large-text"), QStringLiteral("With the larger text.")});
    args.addOption({QStringLiteral("apps-tab"), QStringLiteral("The applications pane's tab."), QStringLiteral("T")});
    args.addOption({QStringLiteral("expand"), QStringLiteral("Opens the first leftovers row.")});
    args.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto pane = Panes::fromRaw(args.value(QStringLiteral("pane")));
    const QString homeDir = QDir(args.value(QStringLiteral("home"))).absolutePath();
    if (!pane || !QDir(homeDir).exists()) {
        err << "usage: tidora-clip-report --home DIR --pane P [--langs \"de fi\"] [--large-text] [--apps-tab T] "
               "[--expand]\n";
        return 2;
    }
    QList<AppLanguage> languages;
    if (args.isSet(QStringLiteral("langs"))) {
        // Repeated spaces yield no empty codes, and a code that fromCode does not know is dropped
        // without a message.
        for (const QString& code : args.value(QStringLiteral("langs")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (const auto language = AppLanguages::fromCode(code))
                languages << *language;
    } else {
        for (const AppLanguage language : AppLanguages::all())
            if (language != AppLanguage::system)
                languages << language;
    }

    test::TestHome home(homeDir, true);
    std::optional<test::FakeTools> tools;
    if (QDir(homeDir + QStringLiteral("/.demo-tools")).exists())
        tools.emplace();
    QTemporaryDir settings;
    // QFile::copy does not create folders, so the target folder has to exist first. If the home
    // has no settings file the copy fails, its result is ignored and the run starts without saved
    // settings.
    QDir().mkpath(settings.path() + QStringLiteral("/Tidora"));
    QFile::copy(homeDir + QStringLiteral("/.config/Tidora/Tidora.conf"),
                settings.path() + QStringLiteral("/Tidora/Tidora.conf"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const bool large = args.isSet(QStringLiteral("large-text"));
    // Stored after the redirect and before the model and window exist, so anything reading the tab
    // while they are built finds the requested one.
    if (args.isSet(QStringLiteral("apps-tab")))
        AppPaths::defaults()->setValue(QStringLiteral("appsTab"), args.value(QStringLiteral("apps-tab")));

    AppModel model;
    AppModel::setCurrent(&model);
    AppDelegate delegate;
    // Declared after the model and the delegate, so it is destroyed before them.
    MainWindow window(model, delegate, nullptr, false);
    window.resize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
    window.show();
    model.setPane(*pane);

    int total = 0;
    for (const AppLanguage language : languages) {
        const QString code = AppLanguages::code(language);
        test::useLanguage(language, large);
        // Waits up to five seconds for the window's content to carry the new language. The hyphen
        // ends the code, so "fi" does not match an identity starting with "fil-".
        test::spinUntil([&] { return window.contentIdentity().startsWith(code + QLatin1Char('-')); }, 5000);
        // The condition is never true, so this is a plain 300 ms pause with events still handled.
        // It gives scans time to begin, since the next wait would end at once if none had started.
        test::spinUntil([] { return false; }, 300);
        test::spinUntil([&] { return !anyScanning(model); }, 60000);
        test::spinUntil([] { return false; }, 300);
        // Looked up again for each language. Without a leftovers view in the window the result is
        // null and --expand does nothing.
        if (auto* leftovers = window.findChild<LeftoversView*>(); leftovers && args.isSet(QStringLiteral("expand"))) {
            for (const Orphan& orphan : model.orphans().items())
                if (!orphan.files.isEmpty()) {
                    leftovers->toggleExpanded(orphan.bundleID);
                    break;
                }
            test::spinUntil([] { return false; }, 200);
        }
        // With large text, a line for German starts with "de+large". A text cut in three languages
        // adds three to the total.
        for (const test::ClippedText& c : test::clippedText(&window)) {
            out << code << (large ? "+large" : "") << "  " << c.describe() << "\n";
            ++total;
        }
        out.flush();
    }
    // Clears the global pointer while the local model it refers to still exists.
    AppModel::setCurrent(nullptr);
    out << total << " cut texts\n";
    // Cut texts do not change the exit code, so a caller has to read the printed total.
    return 0;
}
