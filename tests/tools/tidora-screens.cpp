// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window on a given home, pane by pane, to PNG (motion off, 1240 × 800):
//   tidora-screens --home DIR --out DIR [--pane P] [--lang CODE] [--large-text] [--apps-tab T] [--expand]
//                  [--addons-tab T] [--maker NAME]... [--size W×H|min] [--dark] [--review] [--sheet]
//                  [--group ID] [--notice] [--stamp FILE] [--clips] [--text-scale F] [--contrast]
//                  [--small-screen] [--free GB]
// HOME and the XDG folders point into DIR; Tidora's own settings and data are read from a copy, so
// the language and text size chosen here, and anything recorded, never change the home. Writes <pane>.png for each pane
// and sidebar.png. On a sample home with answers for the stand-ins of the macOS tools (.demo-tools/, or the plug-in
// registry listing .demo/pluginkit.txt), those are on PATH. --review runs a review before the review pane is drawn;
// --group ID then opens one of its groups; --sheet also draws <pane>-sheet.png with the confirmation sheet its clean
// button opens. --text-scale and --contrast draw it as the desktop's text-scaling factor and higher contrast would.
// --small-screen puts the window on the offscreen platform's small screen (see OffscreenScreens.h), where
// --size min is smaller than on the desktop one. --free draws the overview as for a 500 GB disk with that much
// free (below 50 it shows its low-space notice) rather than with the figures of the disk the home is on.
#include "support/ClippedText.h"
#include "support/PaintedText.h"
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/Settled.h"
#include "support/ShownHome.h"
#include "support/Spin.h"
#include "support/TestHome.h"
#include "support/TextStamp.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/AppLanguage.h"
#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"
#include "features/addons/AddonStore.h"
#include "features/addons/VideoAddonsView.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/clean/ConfirmSheet.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "ui/AppStyle.h"
#include "ui/CleanButton.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace tidora;

namespace {

// Lets a pane start its scans, then waits until every store is done (at most a minute).
bool settle(const AppModel& model)
{
    test::spinUntil([] { return false; }, 300);
    const bool done = test::spinUntil([&] { return !test::modelBusy(model); }, 60000);
    test::spinUntil([] { return false; }, 200);
    return done;
}

// The first clean button the pane shows that can be pressed.
CleanButton* cleanButtonOf(QWidget* pane)
{
    if (!pane)
        return nullptr;
    for (CleanButton* b : pane->findChildren<CleanButton*>())
        if (b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Renders Tidora's main window on a home, pane by pane."));
    args.addHelpOption();
    args.addOption({QStringLiteral("home"), QStringLiteral("The home folder to show."), QStringLiteral("DIR")});
    args.addOption({QStringLiteral("out"), QStringLiteral("Where the PNG files go."), QStringLiteral("DIR")});
    args.addOption({QStringLiteral("pane"), QStringLiteral("Only this pane (e.g. caches)."), QStringLiteral("P")});
    args.addOption(
        {QStringLiteral("lang"), QStringLiteral("Interface language code (e.g. en, ko, ja)."), QStringLiteral("CODE")});
    args.addOption({QStringLiteral("large-text"), QStringLiteral("With the larger text.")});
    args.addOption({QStringLiteral("apps-tab"), QStringLiteral("The applications pane's tab (installed, leftovers)."),
                    QStringLiteral("T")});
    args.addOption(
        {QStringLiteral("expand"), QStringLiteral("Opens the first row of the leftovers tab onto its files.")});
    args.addOption({QStringLiteral("addons-tab"),
                    QStringLiteral("The video add-ons pane's tab (vendors, leftovers, diagnose)."),
                    QStringLiteral("T")});
    args.addOption({QStringLiteral("maker"), QStringLiteral("Opens this maker's card in the video add-ons pane."),
                    QStringLiteral("NAME")});
    args.addOption(
        {QStringLiteral("size"), QStringLiteral("The window's size, or min for its smallest."), QStringLiteral("W×H")});
    args.addOption({QStringLiteral("dark"), QStringLiteral("In the dark appearance.")});
    args.addOption(
        {QStringLiteral("clips"),
         QStringLiteral("Prints every text a pane cuts off (the clipping check of the tests), pane by pane.")});
    args.addOption({QStringLiteral("stamp"),
                    QStringLiteral("Writes the table texts the pictures show to this file (see TextStamp)."),
                    QStringLiteral("FILE")});
    args.addOption({QStringLiteral("notice"), QStringLiteral("With the notice of a clean-up that can be undone.")});
    args.addOption({QStringLiteral("review"), QStringLiteral("Runs a review before the review pane is drawn.")});
    args.addOption({QStringLiteral("group"), QStringLiteral("After the review, opens this group of its results."),
                    QStringLiteral("ID")});
    args.addOption({QStringLiteral("sheet"), QStringLiteral("Also draws the confirmation sheet of the pane's clean "
                                                            "button.")});
    args.addOption({QStringLiteral("text-scale"), QStringLiteral("The desktop's text-scaling factor (e.g. 1.25)."),
                    QStringLiteral("F")});
    args.addOption({QStringLiteral("contrast"), QStringLiteral("As the desktop asks for higher contrast.")});
    args.addOption({QStringLiteral("small-screen"),
                    QStringLiteral("On the small screen of 1067 × 600 points the tools draw on as well.")});
    args.addOption({QStringLiteral("free"),
                    QStringLiteral("The free space of a 500 GB disk, in GB, for the overview to show."),
                    QStringLiteral("GB")});
    args.process(app);
    QTextStream err(stderr);
    // A folder named like an option is a slip of the keyboard, never a folder to make.
    const auto folderLike = [&](const char* option) {
        return args.isSet(QLatin1String(option)) && !args.value(QLatin1String(option)).startsWith(QLatin1Char('-'));
    };
    if (!folderLike("home") || !folderLike("out")) {
        err << "usage: tidora-screens --home DIR --out DIR [--pane P] [--lang CODE] [--large-text] [--apps-tab T] "
               "[--expand] [--addons-tab T] [--maker NAME]... [--size W×H|min] [--dark] [--review] [--group ID] "
               "[--sheet] [--notice] [--stamp FILE] [--clips] [--free GB]\n";
        return 2;
    }
    const QString homeDir = QDir(args.value(QStringLiteral("home"))).absolutePath();
    const QString out = QDir(args.value(QStringLiteral("out"))).absolutePath();
    if (!QDir(homeDir).exists()) {
        err << "no such home: " << homeDir << "\n";
        return 2;
    }

    QList<Pane> panes(Panes::all().begin(), Panes::all().end());
    if (args.isSet(QStringLiteral("pane"))) {
        const auto pane = Panes::fromRaw(args.value(QStringLiteral("pane")));
        if (!pane) {
            err << "unknown pane: " << args.value(QStringLiteral("pane")) << "\n";
            return 2;
        }
        panes = {*pane};
    }

    test::ShownHome home(homeDir);
    std::optional<test::FakeTools> tools;
    if (QDir(homeDir + QStringLiteral("/.demo-tools")).exists() ||
        QFile::exists(homeDir + QStringLiteral("/.demo/pluginkit.txt")))
        tools.emplace();
    if (!home.isValid()) {
        err << "cannot copy the home's own Tidora settings and data\n";
        return 1;
    }
    {
        auto defaults = AppPaths::defaults();
        // Option, setting it writes, whether a value is known, what it names in an error.
        struct Choice {
            const char* option;
            const char* key;
            std::function<bool(const QString&)> known;
            const char* what;
        };
        const Choice choices[] = {
            {"lang", "appLanguage", [](const QString& v) { return bool(AppLanguages::fromCode(v)); }, "language"},
            {"apps-tab", "appsTab", [](const QString& v) { return bool(AppsTabs::fromRaw(v)); }, "applications tab"},
            {"addons-tab", "addonsTab", [](const QString& v) { return bool(VideoAddonsView::tabFromRaw(v)); },
             "video add-ons tab"},
        };
        for (const Choice& c : choices) {
            if (!args.isSet(QLatin1String(c.option)))
                continue;
            const QString value = args.value(QLatin1String(c.option));
            if (!c.known(value)) {
                err << "unknown " << c.what << ": " << value << "\n";
                return 2;
            }
            defaults->setValue(QLatin1String(c.key), value);
        }
        defaults->setValue(QStringLiteral("largeText"), args.isSet(QStringLiteral("large-text")));
        defaults->sync();
    }

    QSize size(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
    const QString sizeArg = args.value(QStringLiteral("size"));
    if (!sizeArg.isEmpty() && sizeArg != QLatin1String("min")) {
        const QStringList wh = sizeArg.split(QRegularExpression(QStringLiteral("[x×]")));
        size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
        if (size.isEmpty()) {
            err << "not a size: " << sizeArg << "\n";
            return 2;
        }
    }
    if (args.isSet(QStringLiteral("dark")))
        AppStyle::setDark(true);
    if (args.isSet(QStringLiteral("contrast")))
        AppStyle::setHighContrast(true);
    if (args.isSet(QStringLiteral("text-scale"))) {
        bool ok = false;
        const double factor = args.value(QStringLiteral("text-scale")).toDouble(&ok);
        if (!ok || factor < 0.5 || factor > 3) {
            err << "not a text-scaling factor: " << args.value(QStringLiteral("text-scale")) << "\n";
            return 2;
        }
        AppStyle::setDesktopTextScale(factor);
    }

    AppModel model;
    AppModel::setCurrent(&model);
    if (args.isSet(QStringLiteral("free"))) {
        bool ok = false;
        const double free = args.value(QStringLiteral("free")).toDouble(&ok);
        if (!ok || free < 0 || free > 500) {
            err << "not a free space in GB between 0 and 500: " << args.value(QStringLiteral("free")) << "\n";
            return 2;
        }
        model.setStorageReader([free] { return StorageInfo{500'000'000'000, qint64(free * 1e9)}; });
    }
    AppDelegate delegate;
    MainWindow window(model, delegate);
    if (args.isSet(QStringLiteral("small-screen"))) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto small = std::find_if(screens.begin(), screens.end(),
                                        [](QScreen* s) { return s->name() == QLatin1String("small"); });
        if (small == screens.end()) {
            err << "no small screen on this platform\n";
            return 2;
        }
        window.move((*small)->geometry().topLeft());
    }
    window.show();
    // The smallest the window can be is known once it has been laid out.
    test::spinUntil([] { return false; }, 50);
    window.resize(sizeArg == QLatin1String("min") ? window.minimumSize() : size);
    QDir().mkpath(out);

    int failures = 0;
    QStringList stamp;
    const QHash<QString, QString> table = LocTables::load(LocState::code());
    for (Pane pane : panes) {
        model.setPane(pane);
        if (!settle(model))
            err << "still scanning after a minute: " << Panes::rawValue(pane) << "\n";
        // Pictures are asked for when tiles are first painted; one draw starts them.
        window.grab();
        if (model.screenshots().thumbsPending() > 0)
            settle(model);
        if (auto* leftovers = window.findChild<LeftoversView*>(); leftovers && args.isSet(QStringLiteral("expand"))) {
            for (const Orphan& orphan : model.orphans().items())
                if (!orphan.files.isEmpty()) {
                    leftovers->toggleExpanded(orphan.bundleID);
                    break;
                }
            test::spinUntil([] { return false; }, 200);
        }
        if (auto* addons = window.findChild<VideoAddonsView*>(); addons && pane == Pane::videoAddons) {
            for (const QString& maker : args.values(QStringLiteral("maker"))) {
                const QList<AddonVendor>& vendors = model.addons().vendors();
                if (std::none_of(vendors.begin(), vendors.end(),
                                 [id = maker.toLower()](const AddonVendor& v) { return v.id() == id; }))
                    err << "no such maker: " << maker << "\n";
                addons->toggleVendor(maker.toLower());
            }
            test::spinUntil([] { return false; }, 200);
        }
        if (pane == Pane::review && args.isSet(QStringLiteral("review"))) {
            model.review().start(model);
            if (!test::spinUntil([&] { return model.review().phase() == ReviewStore::Phase::done; }, 120000))
                err << "the review did not finish\n";
            if (args.isSet(QStringLiteral("group")))
                model.setReviewGroup(args.value(QStringLiteral("group")));
            test::spinUntil([] { return false; }, 300);
        }
        if (args.isSet(QStringLiteral("notice"))) {
            model.show(Toast::make(L("%1$@개 항목, %2$@를 휴지통으로 옮겼어요", Count(25), Fmt::size(552'500'000)),
                                   Toast::Style::success, QUuid::createUuid()));
            test::applyLayouts();
        }
        const QString file = out + QLatin1Char('/') + Panes::rawValue(pane) + QStringLiteral(".png");
        if (args.isSet(QStringLiteral("stamp")))
            stamp << test::stampLines(test::paintedText(&window), table);
        if (args.isSet(QStringLiteral("clips"))) {
            QTextStream report(stdout);
            for (const test::ClippedText& clip : test::clippedText(&window))
                report << "clipped " << Panes::rawValue(pane) << ": " << test::describe(clip) << "\n";
            for (const QString& area : test::overflowingScrollAreas(&window))
                report << "clipped " << Panes::rawValue(pane) << ": content wider than " << area << "\n";
            for (const QString& area : test::sidewaysScrollingAreas(&window))
                report << "clipped " << Panes::rawValue(pane) << ": scrolls sideways " << area << "\n";
        }
        if (!test::renderToPng(&window, file, 2.0)) {
            err << "cannot write " << file << "\n";
            ++failures;
        }
        if (args.isSet(QStringLiteral("sheet"))) {
            if (CleanButton* clean = cleanButtonOf(window.rootView()->detail()->paneView())) {
                clean->click();
                const auto open = [&] {
                    auto* sheet = window.findChild<ConfirmSheet*>();
                    return sheet && sheet->isVisible();
                };
                if (test::spinUntil(open, 10000)) {
                    test::spinUntil([] { return false; }, 300);
                    const QString sheetFile =
                        out + QLatin1Char('/') + Panes::rawValue(pane) + QStringLiteral("-sheet.png");
                    if (!test::renderToPng(&window, sheetFile, 2.0))
                        ++failures;
                    window.findChild<ConfirmSheet*>()->reject();
                    test::spinUntil([&] { return !open(); }, 10000);
                } else {
                    err << "no sheet opened: " << Panes::rawValue(pane) << "\n";
                }
            } else {
                err << "no clean button to press: " << Panes::rawValue(pane) << "\n";
            }
        }
        if (pane == panes.first() &&
            !test::renderToPng(window.rootView()->sidebar(), out + QStringLiteral("/sidebar.png"), 2.0))
            ++failures;
    }
    if (args.isSet(QStringLiteral("stamp"))) {
        stamp.removeDuplicates();
        stamp.sort();
        QFile stampFile(args.value(QStringLiteral("stamp")));
        if (!stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            stampFile.write((stamp.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) {
            err << "cannot write " << stampFile.fileName() << "\n";
            ++failures;
        }
    }
    AppModel::setCurrent(nullptr);
    QTextStream(stdout) << "screens written to " << out << (failures ? " with failures\n" : "\n");
    return failures ? 1 : 0;
}
