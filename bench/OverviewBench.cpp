// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

// The review benchmark's large home, made by its own command (once; a current one is kept), so the
// overview and the review are timed on the same home.
bool makeReviewHome(const QString& home)
{
    for (const auto& c : tidora::bench::commands())
        if (std::strcmp(c.name, "review-home") == 0) {
            QByteArray path = QFile::encodeName(home);
            char* args[] = {path.data(), nullptr};
            return c.run(1, args) == 0;
        }
    std::fprintf(stderr, "tidora-bench: no review-home command\n");
    return false;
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

// tidora-bench overview [HOME] [RUNS]: the overview on HOME (default: the review benchmark's large
// home of about 300,000 files, build/review-home as scripts/bench-vs-peers makes it), from being shown
// to the ring and free space (first frame), the Trash figure and the safe-clean figure (end of the
// quick scan), best of RUNS (default 5), warm. The quick scan is timed in the same run against one
// `du -s -l -B1` over its places: the home, whose whole tree the Final Cut library search walks.
int overviewCommand(int argc, char** argv)
{
    // An empty HOME argument also means the generated home (so RUNS can be given alone).
    QString home = argc > 0 && argv[0][0] ? QDir(QString::fromLocal8Bit(argv[0])).absolutePath() : QString();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (home.isEmpty()) {
        home = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -3) +
               QStringLiteral("/review-home");
        if (!makeReviewHome(home))
            return 1;
    }
    if (!QFileInfo(home).isDir()) {
        std::fprintf(stderr, "tidora-bench: no home at %s\n", qPrintable(home));
        return 2;
    }
    tidora::bench::pointHomeAt(home);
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
