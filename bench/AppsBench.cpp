// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Months.h"
#include "core/SafetyGuard.h"
#include "features/apps/AppScan.h"
#include "features/apps/LeftoverFinder.h"
#include "platform/LinuxMetadata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <plist/plist.h>

// Installed applications and the related-file search over a generated computer: 150 bundles with
// nested frameworks and helpers (about 60,000 files, as the search for other copies walks them
// all) and a Library with the usual folders.
namespace {

using namespace tidora;

// Compared with the .tree marker; change it whenever the generated tree changes, or an old tree
// goes on being measured.
const QByteArray kTreeVersion = "apps-home 1\n";
constexpr int kBundles = 150;

// Makes missing parent folders first, since QFile creates only the file. A failed open is passed
// over silently.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// The dictionary takes ownership of the strings put into it, so one plist_free(d) releases them
// all. The XML text is a separate allocation; QByteArray copies it, which is why it can be freed
// right after the write.
void infoPlist(const QString& path, const QString& id, const QString& exe)
{
    plist_t d = plist_new_dict();
    plist_dict_set_item(d, "CFBundleIdentifier", plist_new_string(id.toUtf8().constData()));
    plist_dict_set_item(d, "CFBundleExecutable", plist_new_string(exe.toUtf8().constData()));
    plist_dict_set_item(d, "CFBundleShortVersionString", plist_new_string("1.2.3"));
    char* xml = nullptr;
    uint32_t n = 0;
    plist_to_xml(d, &xml, &n);
    write(path, QByteArray(xml, qsizetype(n)));
    free(xml);
    plist_free(d);
}

QString home()
{
    // The static runs the lambda once per process, on the first call. HOME is set before the
    // marker is looked at, so it also holds when an existing tree is reused. Both file benchmarks
    // call home() before their loops, which keeps the building of the tree out of the timings.
    static const QString path = [] {
        const QString h = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
                          QStringLiteral("/apps-home");
        // The safety guard lets only paths of the home go.
        qputenv("HOME", QFile::encodeName(h));
        QFile marker(h + QStringLiteral("/.tree"));
        if (marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion)
            return h;
        QDir(h).removeRecursively();
        for (int b = 0; b < kBundles; ++b) {
            const QString name = QStringLiteral("App %1").arg(b);
            // Three applications share a vendor: b = 7 gives com.vendor2.app1, with 6 and 8 as its
            // siblings. BM_LeftoverFind spells out this very application, so both places must
            // change together.
            const QString id = QStringLiteral("com.vendor%1.app%2").arg(b / 3).arg(b % 3);
            // Every fifth bundle goes one folder deeper, so the search also has to find
            // applications below Utilities.
            const QString root =
                b % 5 == 0 ? QStringLiteral("/Applications/Utilities/") : QStringLiteral("/Applications/");
            const QString bundle = h + root + name + QStringLiteral(".app/Contents");
            infoPlist(bundle + QStringLiteral("/Info.plist"), id, name);
            write(bundle + QStringLiteral("/MacOS/") + name, QByteArray(4096, 'x'));
            // Empty files are enough, as it is the walk that costs time. 250 here and 3 x 50 in
            // the frameworks make 400 a bundle, or 60,000 over 150 bundles.
            for (int r = 0; r < 250; ++r)
                write(bundle + QStringLiteral("/Resources/r%1.png").arg(r), QByteArray());
            for (int fw = 0; fw < 3; ++fw) {
                const QString framework = bundle + QStringLiteral("/Frameworks/F%1.framework").arg(fw);
                infoPlist(framework + QStringLiteral("/Resources/Info.plist"), id + QStringLiteral(".f%1").arg(fw),
                          QStringLiteral("F"));
                for (int r = 0; r < 50; ++r)
                    write(framework + QStringLiteral("/Versions/A/Resources/x%1").arg(r), QByteArray());
            }
            // A complete application nested in the bundle, with an identifier that extends its
            // parent's.
            const QString helper = bundle + QStringLiteral("/Helpers/") + name + QStringLiteral(" Helper.app/Contents");
            infoPlist(helper + QStringLiteral("/Info.plist"), id + QStringLiteral(".helper"), QStringLiteral("H"));
            const QString lib = h + QStringLiteral("/Library/");
            // Caches, Preferences and Containers are keyed by identifier, Application Support by
            // name, so related files exist under both kinds of key.
            write(lib + QStringLiteral("Caches/") + id + QStringLiteral("/c.db"), QByteArray(8192, 'c'));
            write(lib + QStringLiteral("Preferences/") + id + QStringLiteral(".plist"), QByteArray(512, 'p'));
            write(lib + QStringLiteral("Application Support/") + name + QStringLiteral("/data"), QByteArray(8192, 'd'));
            write(lib + QStringLiteral("Containers/") + id + QStringLiteral("/Data/x"), QByteArray(512, 'x'));
        }
        // Written last, so a tree whose making was cut short is not taken for a finished one.
        write(h + QStringLiteral("/.tree"), kTreeVersion);
        return h;
    }();
    return path;
}

void BM_AppScanEnumerate(benchmark::State& state)
{
    const QStringList roots{home() + QStringLiteral("/Applications")};
    qsizetype found = 0;
    for (auto _ : state)
        found = AppScan::enumerate(roots, LinuxMetadata::instance(), SafetyGuard::ownBundleId()).size();
    // Reported beside the time, so a run that found too few applications doesn't pass for a fast
    // one.
    state.counters["apps"] = double(found);
}
BENCHMARK(BM_AppScanEnumerate)->Unit(benchmark::kMillisecond);

void BM_LeftoverFind(benchmark::State& state)
{
    const QString h = home();
    const QStringList roots{h + QStringLiteral("/Applications")};
    // Only path, name and identifier are filled in, by hand; they must match what home() generates
    // for b = 7, which is not a multiple of 5 and so lies directly in Applications.
    InstalledApp app;
    app.url = h + QStringLiteral("/Applications/App 7.app");
    app.name = QStringLiteral("App 7");
    app.bundleID = QStringLiteral("com.vendor2.app1");
    const LeftoverFinder::Places places{h + QStringLiteral("/Library"), h + QStringLiteral("/sys/Library"), roots,
                                        nullptr};
    qsizetype found = 0;
    for (auto _ : state)
        found = LeftoverFinder::find(app, places).size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_LeftoverFind)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The quiet rule asks this once per application on every read of the quiet list.
void BM_MonthsBetween(benchmark::State& state)
{
    // One minute short of eighteen calendar months: the day of the month is equal, so the time of
    // day decides whether the last month is complete.
    const QDateTime from(QDate(2025, 1, 15), QTime(10, 0));
    const QDateTime to(QDate(2026, 7, 15), QTime(9, 59));
    int months = 0;
    // The value is assigned inside the call, so it is kept from being optimized away and is still
    // there for the counter below.
    for (auto _ : state)
        benchmark::DoNotOptimize(months = tidora::Months::between(from, to));
    state.counters["months"] = months;
}
BENCHMARK(BM_MonthsBetween);

} // namespace
