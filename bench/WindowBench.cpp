// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "StallStacks.h"

#include "app/MainWindow.h"
#include "app/PaneFactory.h"
#include "app/TidoraApp.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/overview/OverviewView.h"
#include "features/review/ReviewCleaning.h"
#include "features/review/ReviewStore.h"
#include "features/trash/TrashStore.h"
#include "ui/AppStyle.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaEnum>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

using namespace tidora;

// Runs this command again under a virtual X display when there is none: the benchmarks measure the
// real window, drawn and flushed to a display as a user's would be.
int onDisplay(const char* command, int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsSet("TIDORA_BENCH_NO_XVFB"))
        return -1;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", std::string(self, size_t(n)),
                                  command};
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (auto& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    // xvfb-run must not start us again if it fails to give a display.
    qputenv("TIDORA_BENCH_NO_XVFB", "1");
    std::fprintf(stderr, "no display: running on a virtual one (xvfb-run)\n");
    std::fflush(stderr);
    ::execvp("xvfb-run", raw.data());
    std::perror("tidora-bench: xvfb-run");
    return 127;
}

QString exeDir()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2);
}

// HOME and the XDG folders inside `home`, and the stand-ins for the macOS tools when the home
// brings their answers, as `make run` does for the sample home.
void pointHomeAt(const QString& home)
{
    tidora::bench::pointHomeAt(home);
    const QString tools = QStringLiteral(TIDORA_SOURCE_DIR "/tests/support/bin");
    if (QFileInfo(home + QStringLiteral("/.demo-tools")).isDir() || QFileInfo(home + QStringLiteral("/.demo")).isDir())
        qputenv("PATH", QFile::encodeName(tools) + ':' + qgetenv("PATH"));
    if (QFileInfo::exists(home + QStringLiteral("/.demo/tmutil-dates")))
        qputenv("TIDORA_FAKE_TMUTIL_DATES", QFile::encodeName(home + QStringLiteral("/.demo/tmutil-dates")));
}

// A fresh sample home next to the benchmark (the clean-up of the stall run changes it), or the one
// given.
QString homeFrom(int argc, char** argv)
{
    if (argc > 0 && argv[0][0])
        return QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    const QString home = exeDir() + QStringLiteral("/../sample-home");
    QProcess build;
    build.start(exeDir() + QStringLiteral("/../tests/tidora-demo-home"), {home});
    if (!build.waitForFinished(600000) || build.exitCode() != 0) {
        std::fprintf(stderr, "tidora-bench: cannot build the sample home (tests/tidora-demo-home)\n");
        return {};
    }
    return QDir(home).absolutePath();
}

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double loadAverage()
{
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Lets the event loop run until `done` holds or `limitMs` pass; false on the limit.
bool waitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `action` from the event loop, as a click would, so what it costs is one of the gaps recorded.
void fromEventLoop(const std::function<void()>& action)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        action();
        ran = true;
    });
    waitUntil([&] { return ran; }, 600000);
}

bool overviewSettled(const MainWindow& window, const AppModel& model)
{
    const auto* overview = window.findChild<OverviewView*>();
    return overview && overview->startedUp() && !model.isSmartScanning() && model.trash().loaded();
}

/// Counts the paint events of each kind of widget, to say what keeps repainting while nothing happens.
class PaintCount : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }

    QString top(int n) const
    {
        QList<std::pair<int, QString>> list;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            list.append({it.value(), it.key()});
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList out;
        for (qsizetype i = 0; i < std::min<qsizetype>(n, list.size()); ++i)
            out << QStringLiteral("%1 %2").arg(list[i].first).arg(list[i].second);
        return out.isEmpty() ? QStringLiteral("nothing") : out.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[QString::fromLatin1(watched->metaObject()->className())];
        return false;
    }

private:
    QHash<QString, int> m_counts;
};

// Process CPU time over `seconds` of wall time while the event loop runs, in % of one core, and
// what was painted meanwhile.
double idleShare(int seconds, QString* painted)
{
    PaintCount paints;
    QElapsedTimer wall;
    const double before = cpuSeconds();
    wall.start();
    runFor(seconds * 1000);
    const double share = 100.0 * (cpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
    *painted = paints.top(6);
    return share;
}

constexpr qint64 kAfterFirstCheckMs = 40000;

// tidora-bench idle [HOME] [SECONDS]: the real window on HOME (default: a fresh sample home) under
// the display, or a virtual one; once the overview's start-up and scans are done and it has settled
// (and 40 s have passed, so the first update check is over), the process's CPU time over SECONDS
// (default 30) of nothing happening, then the same on the review pane's start screen, each with
// what was painted meanwhile. The last line is the larger share.
int idleCommand(int argc, char** argv)
{
    if (const int rc = onDisplay("idle", argc, argv); rc >= 0)
        return rc;
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    const QString home = homeFrom(argc, argv);
    if (home.isEmpty())
        return 2;
    pointHomeAt(home);
    AppStyle::apply(app);
    TidoraApp tidora;
    if (!tidora.start()) {
        std::fprintf(stderr, "tidora-bench: another Tidora holds this home\n");
        return 2;
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    MainWindow& window = *tidora.window();
    AppModel& model = *tidora.model();
    if (!waitUntil([&] { return overviewSettled(window, model); }, 600000)) {
        std::fprintf(stderr, "tidora-bench: the overview did not finish its start-up\n");
        return 1;
    }
    // Entrances and counting figures come to rest, and the first update check (30 s after start,
    // once a day) is behind us: it is not what an idle window costs.
    runFor(int(std::max<qint64>(3000, kAfterFirstCheckMs - sinceStart.elapsed())));
    QString painted;
    const double overview = idleShare(seconds, &painted);
    std::printf("home: %s   load %.1f   %d s each, process CPU time\n", qPrintable(home), loadAverage(), seconds);
    std::printf("%-36s %5.1f %%   painted: %s\n", "overview, after its scans", overview, qPrintable(painted));
    std::fflush(stdout);
    model.setPane(Pane::review);
    runFor(3000);
    const double review = idleShare(seconds, &painted);
    std::printf("%-36s %5.1f %%   painted: %s\n", "review start screen", review, qPrintable(painted));
    std::printf("idle cpu %.1f %%\n", std::max(overview, review));
    return 0;
}

/// Records how long the main thread goes without returning to its event loop: every event is
/// timed where it is delivered, nested deliveries included, so a long one says what ran.
class RecordingApp : public QApplication {
public:
    using QApplication::QApplication;

    struct Gap {
        qint64 ns;
        QString phase;
        QString what;
        QStringList stacks;
    };

    bool notify(QObject* receiver, QEvent* event) override
    {
        const int depth = m_depth++;
        const QEvent::Type type = event->type();
        m_paints += type == QEvent::Paint;
        // Named before delivery: the event may delete its receiver (a deferred delete does).
        const Receiver who = Receiver::of(receiver);
        auto& stacks = bench::StallStacks::instance();
        if (depth == 0)
            stacks.eventStarted();
        QElapsedTimer t;
        t.start();
        const bool result = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        if (depth == 0)
            stacks.eventEnded();
        --m_depth;
        // Inner deliveries end first: the list reads from the work itself out to what carried it.
        if (ns >= kNoteNs)
            m_inner.append(describe(who, type, ns));
        if (depth == 0) {
            if (ns >= kNoteNs)
                m_gaps.push_back({ns, m_phase, m_inner.join(QStringLiteral("\n      in ")), stacks.takeStacks()});
            m_inner.clear();
        }
        return result;
    }

    void setPhase(const QString& phase) { m_phase = phase; }
    qint64 paints() const { return m_paints; }
    const std::vector<Gap>& gaps() const { return m_gaps; }

private:
    static constexpr qint64 kNoteNs = 20'000'000;

    struct Receiver {
        const QMetaObject* meta = nullptr;
        const QMetaObject* parentMeta = nullptr;
        QString name;

        static Receiver of(const QObject* receiver)
        {
            if (!receiver)
                return {};
            return {receiver->metaObject(), receiver->parent() ? receiver->parent()->metaObject() : nullptr,
                    receiver->objectName()};
        }
    };

    static QString describe(const Receiver& who, QEvent::Type type, qint64 ns)
    {
        QString name = QString::fromLatin1(who.meta ? who.meta->className() : "?");
        if (!who.name.isEmpty())
            name += QStringLiteral(" \"%1\"").arg(who.name);
        // A queued call or a timer names its receiver; a parent widget helps place an anonymous one.
        if (who.parentMeta && who.name.isEmpty())
            name += QStringLiteral(" (in %1)").arg(QString::fromLatin1(who.parentMeta->className()));
        const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        const QString kind = key ? QString::fromLatin1(key) : QString::number(int(type));
        return QStringLiteral("%1 ms  %2 to %3").arg(ns / 1'000'000).arg(kind, name);
    }

    int m_depth = 0;
    qint64 m_paints = 0;
    QString m_phase;
    QStringList m_inner;
    std::vector<Gap> m_gaps;
};

// tidora-bench stalls [HOME]: drives the real window on HOME (default: a fresh sample home) through
// start-up, a review, the clean-up of its selection, the undo of it and a visit of every pane, and
// records every stretch the main thread spends away from its event loop; each action starts from the
// event loop, as a click does, so its own work counts. Prints the longest ones
// with what ran and, last, `longest gap N ms`.
int stallsCommand(int argc, char** argv)
{
    if (const int rc = onDisplay("stalls", argc, argv); rc >= 0)
        return rc;
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    RecordingApp app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    const QString home = homeFrom(argc, argv);
    if (home.isEmpty())
        return 2;
    pointHomeAt(home);
    AppStyle::apply(app);
    const double load = loadAverage();

    app.setPhase(QStringLiteral("start-up"));
    TidoraApp tidora;
    if (!tidora.start()) {
        std::fprintf(stderr, "tidora-bench: another Tidora holds this home\n");
        return 2;
    }
    MainWindow& window = *tidora.window();
    AppModel& model = *tidora.model();
    bool ok = waitUntil([&] { return overviewSettled(window, model); }, 600000);
    runFor(1000);

    app.setPhase(QStringLiteral("review"));
    fromEventLoop([&] { model.review().start(model); });
    ok = ok && waitUntil([&] { return model.review().phase() == ReviewStore::Phase::done; }, 1200000);
    runFor(1500);

    app.setPhase(QStringLiteral("clean-up"));
    fromEventLoop([&] { ReviewCleaning::clean(model); });
    ok = ok && waitUntil([&] { return window.confirmPresenter()->sheet() != nullptr; }, 5000);
    if (ok) {
        runFor(500);
        fromEventLoop([&] { window.confirmPresenter()->sheet()->run().confirm(); });
    }
    ok = ok && waitUntil([&] { return !model.request() && model.cleaningCount() == 0; }, 600000);
    runFor(1500);
    const std::optional<QUuid> entry = model.toast() ? model.toast()->undoEntry : std::nullopt;

    app.setPhase(QStringLiteral("undo"));
    if (entry) {
        fromEventLoop([&] { undoCleanUp(model, *entry); });
        ok = ok && waitUntil([&] { return model.cleaningCount() == 0; }, 600000);
    } else {
        std::fprintf(stderr, "tidora-bench: the clean-up left no notice to undo\n");
    }
    runFor(1500);

    for (const Pane pane : Panes::all()) {
        app.setPhase(QStringLiteral("pane ") + Panes::rawValue(pane));
        fromEventLoop([&] { model.setPane(pane); });
        runFor(2500);
    }
    if (!ok)
        std::fprintf(stderr, "tidora-bench: a step did not finish; the figures cover what ran\n");
    // A window the display never showed draws nothing, and its figures would look perfect.
    if (app.paints() == 0) {
        std::fprintf(stderr, "tidora-bench: the window never drew on the display; no figures\n");
        return 1;
    }

    std::vector<RecordingApp::Gap> gaps = app.gaps();
    std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.ns > b.ns; });
    std::printf("home: %s   load %.1f at start, %.1f now\n", qPrintable(home), load, loadAverage());
    QStringList phases;
    for (const auto& g : gaps)
        if (!phases.contains(g.phase))
            phases << g.phase;
    std::printf("longest per step (20 ms and more):\n");
    for (const QString& phase : std::as_const(phases)) {
        const auto it = std::find_if(gaps.begin(), gaps.end(), [&](const auto& g) { return g.phase == phase; });
        const auto count = std::count_if(gaps.begin(), gaps.end(), [&](const auto& g) { return g.phase == phase; });
        std::printf("  %-22s %5lld ms  (%ld gaps)\n", qPrintable(phase), static_cast<long long>(it->ns / 1'000'000),
                    long(count));
    }
    std::printf("the longest, with what ran:\n");
    for (size_t i = 0; i < std::min<size_t>(gaps.size(), 12); ++i) {
        std::printf("  [%s] %s\n", qPrintable(gaps[i].phase), qPrintable(gaps[i].what));
        for (const QString& stack : gaps[i].stacks)
            std::printf("      %s\n", qPrintable(stack));
    }
    std::printf("longest gap %lld ms\n", static_cast<long long>(gaps.empty() ? 0 : gaps.front().ns / 1'000'000));
    return ok ? 0 : 1;
}

const tidora::bench::Register idle("idle", &idleCommand);
const tidora::bench::Register stalls("stalls", &stallsCommand);

} // namespace
