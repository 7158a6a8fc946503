#include "BenchCommands.h"
#include "Du.h"

#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/overview/OverviewView.h"
#include "features/settings/AccessStore.h"
#include "features/trash/TrashStore.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// Raised whenever the generated home changes shape, so an old one is made again.
const QByteArray kTreeVersion = "overview-home 1\n";

class Writer {
public:
    explicit Writer(QString root) : m_root(std::move(root)) {}

    void file(const QString& rel, qsizetype bytes)
    {
        const QString path = m_root + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(bytes, 'x'));
        ++m_written;
    }
    void many(const QString& dir, int count, qsizetype bytes)
    {
        for (int i = 0; i < count; ++i)
            file(dir + QStringLiteral("/f%1.bin").arg(i), i % 4 == 0 ? bytes : 0);
    }
    void app(const QString& name, const QString& id)
    {
        const QString base = QStringLiteral("Applications/%1.app/Contents/").arg(name);
        const QString plist =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>CFBundleIdentifier</key><string>%1</string><key>CFBundleName</key><string>%2"
                           "</string><key>CFBundleShortVersionString</key><string>1.0</string>"
                           "<key>CFBundleExecutable</key><string>%2</string></dict></plist>\n")
                .arg(id, name);
        QDir().mkpath(m_root + QLatin1Char('/') + base + QStringLiteral("MacOS"));
        QFile f(m_root + QLatin1Char('/') + base + QStringLiteral("Info.plist"));
        if (f.open(QIODevice::WriteOnly))
            f.write(plist.toUtf8());
        file(base + QStringLiteral("MacOS/") + name, 64 << 10);
    }
    int written() const { return m_written; }

private:
    QString m_root;
    int m_written = 0;
};

// About 45,000 files and 200 MB: 40 applications with caches, logs and web caches, a Downloads
// folder, screenshots, two Final Cut libraries with render files, and documents and projects the
// searches pass through. Most files are empty so the home stays small while every one costs a stat.
void makeHome(const QString& home)
{
    if (QFile existing(home + QStringLiteral("/.tree"));
        existing.open(QIODevice::ReadOnly) && existing.readAll() == kTreeVersion)
        return;
    QDir(home).removeRecursively();
    Writer w(home);
    for (int a = 0; a < 40; ++a) {
        const QString name = QStringLiteral("App%1").arg(a);
        const QString id = QStringLiteral("com.example.app%1").arg(a);
        w.app(name, id);
        w.many(QStringLiteral("Library/Caches/") + id, 250, 16 << 10);
        w.many(QStringLiteral("Library/Logs/") + name, 20, 8 << 10);
        w.many(QStringLiteral("Library/Application Support/%1/Cache/Cache_Data").arg(name), 100, 8 << 10);
        w.many(QStringLiteral("Library/Application Support/%1/Data").arg(name), 100, 4 << 10);
    }
    for (int i = 0; i < 300; ++i)
        w.file(QStringLiteral("Downloads/file-%1.pdf").arg(i), 32 << 10);
    for (int i = 0; i < 10; ++i)
        w.file(QStringLiteral("Downloads/App%1-1.0.dmg").arg(i), 256 << 10);
    for (int i = 0; i < 200; ++i)
        w.file(QStringLiteral("Desktop/Screenshot 2026-11-%1 at 10.%2.00.png")
                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i / 28, 2, 10, QLatin1Char('0')),
               64 << 10);
    for (int l = 0; l < 2; ++l)
        for (int f = 0; f < 20; ++f)
            w.many(QStringLiteral("Movies/Film %1.fcpbundle/Render Files/High Quality Media/RF-%2").arg(l).arg(f), 250,
                   16 << 10);
    for (int d = 0; d < 100; ++d)
        w.many(QStringLiteral("Documents/Folder %1/Sub").arg(d), 80, 4 << 10);
    for (int p = 0; p < 30; ++p)
        w.many(QStringLiteral("Projects/p%1/src/module").arg(p), 300, 2 << 10);
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::printf("generated %d files below %s\n", w.written(), qPrintable(home));
}

void pointHomeAt(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
}

struct Times {
    qint64 firstFrame = -1, trash = -1, safeClean = -1;
};

bool spin(const std::function<bool()>& done, int limitMs = 600000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// One visit: a fresh model (so the quick scan is due) and a new overview, timed from the moment
// it is shown.
Times visit(qint64* safeBytes)
{
    tidora::AppModel model;
    tidora::AppModel::setCurrent(&model);
    model.access().setProbe([] { return true; });
    model.access().refresh();
    QWidget window;
    window.resize(1240, 800);
    Times t;
    QElapsedTimer clock;
    clock.start();
    auto* view = new tidora::OverviewView(model, &window);
    view->resize(window.size());
    window.show();
    view->grab(); // the first frame, with the ring and the free space
    t.firstFrame = clock.nsecsElapsed();
    spin([&] {
        if (t.trash < 0 && model.trash().loaded())
            t.trash = clock.nsecsElapsed();
        return t.trash >= 0 && view->startedUp();
    });
    t.safeClean = clock.nsecsElapsed();
    *safeBytes = view->safeTotal() + model.fcp().cleanableTotal();
    delete view;
    tidora::AppModel::setCurrent(nullptr);
    return t;
}

// tidora-bench overview [HOME] [RUNS]: the overview on HOME (default: a generated home of about
// 45,000 files beside this program), from being shown to the ring and free space (first frame), the
// Trash figure and the safe-clean figure (end of the quick scan), best of RUNS (default 5), warm.
// The quick scan is timed in the same run against one `du -s -l -B1` over its places: the home, whose
// whole tree the Final Cut library search walks.
int overviewCommand(int argc, char** argv)
{
    // An empty HOME argument also means the generated home (so RUNS can be given alone).
    QString home = argc > 0 && argv[0][0] ? QDir(QString::fromLocal8Bit(argv[0])).absolutePath() : QString();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (home.isEmpty()) {
        home = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
               QStringLiteral("/overview-home");
        makeHome(home);
    }
    if (!QFileInfo(home).isDir()) {
        std::fprintf(stderr, "tidora-bench: no home at %s\n", qPrintable(home));
        return 2;
    }
    pointHomeAt(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    tidora::Motion::setEnabled(false);

    QStringList places{home};
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        places << QStringLiteral("/Applications");
    qint64 duBytes = 0;
    qint64 safe = 0;
    tidora::bench::runDu(places, &duBytes); // warm the cache for both
    visit(&safe);
    Times best;
    qint64 bestDu = -1;
    const auto keep = [](qint64& slot, qint64 v) { slot = slot < 0 ? v : std::min(slot, v); };
    for (int i = 0; i < runs; ++i) {
        const Times t = visit(&safe);
        keep(best.firstFrame, t.firstFrame);
        keep(best.trash, t.trash);
        keep(best.safeClean, t.safeClean);
        const qint64 du = tidora::bench::runDu(places, &duBytes);
        if (du < 0) {
            std::fprintf(stderr, "tidora-bench: du could not run\n");
            return 1;
        }
        keep(bestDu, du);
    }
    std::printf("home: %s   cores: %ld   best of %d, warm\n", qPrintable(home), sysconf(_SC_NPROCESSORS_ONLN), runs);
    std::printf("%-40s %8.3f s\n", "ring and free space (first frame)", double(best.firstFrame) / 1e9);
    std::printf("%-40s %8.3f s\n", "Trash figure", double(best.trash) / 1e9);
    std::printf("%-40s %8.3f s   %lld bytes cleanable\n", "safe-clean figure (quick scan done)",
                double(best.safeClean) / 1e9, static_cast<long long>(safe));
    std::printf("%-40s %8.3f s   %lld bytes\n", "du -s -l -B1 (the quick scan's places)", double(bestDu) / 1e9,
                static_cast<long long>(duBytes));
    std::printf("ratio: quick scan %.2fx du's time\n", double(best.safeClean) / double(bestDu));
    return 0;
}

const tidora::bench::Register reg("overview", &overviewCommand);

} // namespace
