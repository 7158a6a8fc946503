// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "Du.h"

#include "features/addons/AddonScan.h"
#include "features/apps/AppIndex.h"
#include "features/apps/AppScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace tidora;

// Stored in the .tree marker and compared whole, so changing this text makes makeTree build the
// folders again.
const QByteArray kTreeVersion = "addon-templates 2\n";

// In each of the five kind folders `categories` categories of 100 templates, each template folder
// with its template file and nine media files; every fourth file holds data. Returns the files written.
int makeTemplates(const QString& root, int categories)
{
    // One shared block, written unchanged into each file that gets data.
    const QByteArray data(3000, 't');
    const char* kinds[] = {"Effects", "Transitions", "Titles", "Generators", "Compositions"};
    // Matched to `kinds` by index, so the two arrays must stay the same length and order;
    // Generators and Compositions share one extension.
    const char* exts[] = {"moef", "motr", "moti", "motn", "motn"};
    int written = 0;
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < categories; ++c)
            for (int t = 0; t < 100; ++t) {
                // For k = 2, c = 3, t = 7 this is root/Titles.localized/Pack 3/Template 7.
                const QString folder =
                    root + QStringLiteral("/%1.localized/Pack %2/Template %3").arg(kinds[k]).arg(c).arg(t);
                // Making Media also makes the template folder above it, so both files opened below
                // have a parent.
                QDir().mkpath(folder + QStringLiteral("/Media"));
                // File 0 is the template itself, beside Media; files 1 to 9 are the clips inside
                // it.
                for (int f = 0; f < 10; ++f) {
                    const QString name = f == 0 ? QStringLiteral("/Template %1.%2").arg(t).arg(exts[k])
                                                : QStringLiteral("/Media/clip-%1.png").arg(f);
                    QFile file(folder + name);
                    // A file that cannot be opened is left out of the count, so the returned
                    // number is of files really made.
                    if (!file.open(QIODevice::WriteOnly))
                        continue;
                    // The old value is tested, so the very first file gets data. The counter runs
                    // on across folders of ten files: the first folder has data in files 0, 4 and
                    // 8, the second (counts 10 to 19) in files 2 and 6. The template file itself
                    // therefore holds data in every other folder.
                    if (written++ % 4 == 0)
                        file.write(data);
                }
            }
    // With nothing failing this is 5 x categories x 100 x 10, so 100,000 for 20 categories and
    // 20,000 for 4.
    return written;
}

// The user's template folder of 100,000 files (20 categories per kind) and an all-users one of
// 20,000 (4 per kind) whose template names repeat the user's, so the diagnosis compares the two.
void makeTree(const QString& home, const QString& user, const QString& system)
{
    // A matching marker means the whole tree is there from an earlier run and is used again. No
    // marker, an unreadable one or a different text all lead to a rebuild.
    if (QFile existing(home + QStringLiteral("/.tree"));
        existing.open(QIODevice::ReadOnly) && existing.readAll() == kTreeVersion)
        return;
    // Old files would otherwise mix with the new ones and change the totals. Both template folders
    // lie below `home`, so this clears them together.
    QDir(home).removeRecursively();
    const int written = makeTemplates(user, 20) + makeTemplates(system, 4);
    // Written after all the files: a run stopped halfway leaves no marker, and the next one starts
    // over.
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::printf("generated %d files below %s\n", written, qPrintable(home));
}

// Returns the bytes but adds to `items` and `templates` without resetting them, so the caller must
// start both at zero.
qint64 sumSizes(const QList<AddonVendor>& vendors, int* items, int* templates)
{
    qint64 sum = 0;
    for (const AddonVendor& v : vendors)
        for (const MediaAddon& a : v.items) {
            sum += a.size;
            ++*items;
            *templates += a.count;
        }
    return sum;
}

// tidora-bench addon-templates [RUNS]: the whole add-on scan over generated template folders of
// 120,000 files (the user's and the all-users one) against `du -s -l -B1` of both folders, warm, best
// of RUNS (default 1), taken in turns.
int addonTemplatesCommand(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max lifts 0 and negative values to 1, so at
    // least one pair of timings is always taken.
    const int runs = argc > 0 ? std::max(1, std::atoi(argv[0])) : 1;
    // The link resolves to the running binary and the section drops its file name, so the tree
    // sits beside the binary whatever the current folder is.
    const QString home = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
                         QStringLiteral("/addon-home");
    const AddonScan::Places places{home, home + QStringLiteral("/system")};
    const QString root = home + QStringLiteral("/Movies/Motion Templates.localized");
    const QString system = AddonScan::systemTemplateFolder(places);
    makeTree(home, root, system);
    // Built without any applications, so the timing is of the template folders and not of bundles.
    const AppIndex apps;

    qint64 duBytes = 0;
    tidora::bench::runDu({root, system}, &duBytes); // warm the cache for both
    // An untimed scan before the loop, so that the first timed one doesn't pay for first-time work
    // that later runs are spared.
    AddonScan::Found found = AddonScan::scanAll(apps, {}, places);
    // -1 stands for "no time yet"; the loop replaces it with the first measurement before taking
    // minimums.
    qint64 bestScan = -1;
    qint64 bestDu = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        found = AddonScan::scanAll(apps, {}, places);
        const qint64 scan = t.nsecsElapsed();
        // Measured in the same round as the scan, so a slow spell of the machine tends to touch
        // both sides. The result is the elapsed time, negative on failure; the byte total comes
        // back through the pointer.
        const qint64 du = tidora::bench::runDu({root, system}, &duBytes);
        if (du < 0) {
            std::fprintf(stderr, "tidora-bench: du could not run\n");
            return 1;
        }
        // With scans of 9, 7 and 8 the best goes 9, 7, 7. Without the test for a negative value,
        // -1 would win every minimum.
        bestScan = bestScan < 0 ? scan : std::min(bestScan, scan);
        bestDu = bestDu < 0 ? du : std::min(bestDu, du);
    }
    int items = 0;
    int templates = 0;
    // Uses the result of the last timed scan, while the printed time is the best one; the tree
    // doesn't change between runs, so they belong together.
    const qint64 total = sumSizes(found.vendors, &items, &templates);
    std::printf("templates: %s and %s   cores: %ld   best of %d\n", qPrintable(root), qPrintable(system),
                sysconf(_SC_NPROCESSORS_ONLN), runs);
    std::printf("%-34s %8.3f s   %d categories, %d template files, %lld bytes, %lld findings\n", "add-on scan",
                double(bestScan) / 1e9, items, templates, static_cast<long long>(total),
                static_cast<long long>(found.issues.size()));
    std::printf("%-34s %8.3f s   %lld bytes (the template and kind folders' own blocks too)\n",
                "du -s -l -B1 (both folders)", double(bestDu) / 1e9, static_cast<long long>(duBytes));
    // Below 1 the scan was faster than du: 0.5 s against 2 s prints 0.25x.
    std::printf("ratio: %.2fx du's time\n", double(bestScan) / double(bestDu));
    return 0;
}

// Optional parts are appended in a fixed order, so an add-on for all users inside an application
// reads "label, all users, in path".
QString kindText(const MediaAddon& a)
{
    return a.kind.label() + (a.system ? QStringLiteral(", all users") : QString()) +
           (a.appURL ? QStringLiteral(", in ") + *a.appURL : QString());
}

// tidora-bench addon-home HOME: the add-on scan of a home (the sample home, say) printed as the pane
// would list it. The registry listing is read from HOME/.demo/pluginkit.txt when there is one.
int addonHomeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench addon-home HOME\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    // Has to come before AppScan::enumerate() below, which is handed no home of its own; the
    // add-on scan gets it as an argument.
    qputenv("HOME", QFile::encodeName(home));
    AddonScan::Registry registry;
    if (QFile listing(home + QStringLiteral("/.demo/pluginkit.txt")); listing.open(QIODevice::ReadOnly)) {
        // Entries with Apple's own identifiers are dropped here, so only other makers' plug-ins
        // reach the scan.
        for (const auto& entry : AddonScan::parsePluginKit(QString::fromUtf8(listing.readAll())))
            if (!entry.id.startsWith(QLatin1String("com.apple.")))
                registry.entries << entry;
    } else {
        registry = AddonScan::pluginKitFxPlugs();
    }
    // Started after the registry is read, so the printed time covers listing the applications and
    // the add-on scan only.
    QElapsedTimer t;
    t.start();
    const AppIndex apps(AppScan::enumerate());
    const AddonScan::Found found = AddonScan::scanAll(apps, registry, {home, QString()});
    std::printf("scanned in %.3f s (%lld applications, registry %s, %lld entries)\n\n", double(t.nsecsElapsed()) / 1e9,
                static_cast<long long>(apps.apps().size()), registry.known ? "read" : "unknown",
                static_cast<long long>(registry.entries.size()));
    std::printf("MAKERS\n");
    for (const AddonVendor& v : found.vendors) {
        std::printf("  %s  [%s]\n", qPrintable(v.name), qPrintable(v.kinds().join(QStringLiteral(", "))));
        for (const MediaAddon& a : v.items)
            std::printf("    %-34s %10lld B  %3d templates  %s  (%lld targets)\n", qPrintable(a.name),
                        static_cast<long long>(a.size), a.count, qPrintable(kindText(a)),
                        static_cast<long long>(a.targets.size()));
    }
    std::printf("\nLEFTOVERS\n");
    for (const ManagerLeftovers& g : found.leftovers) {
        std::printf("  %s\n", qPrintable(g.manager));
        // `mid` cuts the home's length off the front, so HOME/Library/X is shown as /Library/X.
        // This relies on the path starting with `home`, which was made absolute above.
        for (const AddonLeftover& f : g.files)
            std::printf("    [%c] %-6s %10lld B  %s  — %s\n", f.selected ? 'x' : ' ',
                        f.risk == Risk::safe ? "safe" : "check", static_cast<long long>(f.size),
                        qPrintable(f.url.mid(home.size())), qPrintable(f.note));
    }
    std::printf("\nDIAGNOSIS\n");
    // Any level other than problem and warning is shown as "info", and so would a level added
    // later.
    for (const TemplateIssue& i : found.issues) {
        const char* level = i.level == TemplateIssue::Level::problem   ? "problem"
                            : i.level == TemplateIssue::Level::warning ? "warning"
                                                                       : "info";
        std::printf("  %-8s %s\n           %s\n           → %s\n", level, qPrintable(i.title), qPrintable(i.detail),
                    qPrintable(i.fix));
    }
    return 0;
}

// The constructors of these objects add the commands to the shared list during static
// initialization, so nothing has to call them by hand.
const tidora::bench::Register templatesReg("addon-templates", &addonTemplatesCommand);
const tidora::bench::Register homeReg("addon-home", &addonHomeCommand);

} // namespace
