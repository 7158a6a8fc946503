// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "HomeWriter.h"

#include "features/AppModel.h"
#include "features/review/ReviewStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

using namespace tidora;
using bench::HomeWriter;

const QByteArray kTreeVersion = "review-home 3\n";

// tidora-bench review-home DIR: a home of about 300,000 files in which each of the review's nine
// steps finds something: applications (two quiet ones), downloaded installers of an installed
// application, caches and logs, leftovers of removed applications, screenshots, duplicates, a
// firmware file and local snapshots, developer caches, a Final Cut library with render files, and
// device backups. The leftovers and the snapshots are confirmed by the stand-ins for the macOS tools
// (tests/support/bin on PATH, TIDORA_FAKE_TMUTIL_DATES=DIR/.demo/tmutil-dates), which answer from
// the home's .demo-tools/ and .demo/. Made once; a tree of this version already there is kept.
int reviewHomeCommand(int argc, char** argv)
{
    const auto folder = bench::outputFolder(argc, argv, "tidora-bench review-home DIR");
    if (!folder)
        return 2;
    const QString home = *folder;
    if (QFile marker(home + QStringLiteral("/.tree"));
        marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion)
        return 0;
    QDir(home).removeRecursively();
    HomeWriter w(home);
    bool ok = true;
    for (int i = 0; i < 30; ++i)
        w.bundle(QStringLiteral("Applications/App %1.app").arg(i), QStringLiteral("com.example.app%1").arg(i),
                 i < 2 ? 250 : 3);
    for (int i = 0; i < 30; ++i)
        w.many(QStringLiteral("Library/Caches/com.example.app%1").arg(i), 2000);
    w.many(QStringLiteral("Library/Caches/com.unknown.helper"), 2000);
    w.many(QStringLiteral("Library/Logs/com.example.app3"), 5000);
    for (int i = 0; i < 10; ++i) {
        w.many(QStringLiteral("Library/Application Support/com.removed.app%1").arg(i), 1000);
        ok = w.file(QStringLiteral("Library/Saved Application State/com.removed.app%1.savedState/windows.plist").arg(i),
                    4096) &&
             ok;
    }
    // The registries know none of the removed applications, and no copy of one is left anywhere.
    ok = w.text(QStringLiteral(".demo-tools/lsregister.txt"),
                "path: /Applications/Safari.app (0x1a20)\nidentifier: com.apple.Safari\n") &&
         ok;
    ok = w.text(QStringLiteral(".demo-tools/pluginkit.txt"), "+    com.example.app3.ShareExtension(1.0)\n") && ok;
    ok = w.text(QStringLiteral(".demo-tools/mdfind.txt"), "") && ok;
    ok = w.text(QStringLiteral(".demo/tmutil-dates"), "2026-12-14-101500\n2026-12-15-101500\n") && ok;
    for (int i = 0; i < 10; ++i)
        ok = w.download(QStringLiteral("Downloads/App 1.%1.dmg").arg(i), 2 << 20) && ok;
    w.many(QStringLiteral("Downloads/project"), 5000);
    for (int i = 0; i < 100; ++i)
        ok = w.file(QStringLiteral("Desktop/Screenshot 2026-11-%1 at 10.%2.00.png")
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 60, 2, 10, QLatin1Char('0')),
                    64 << 10) &&
             ok;
    ok = w.file(QStringLiteral("Documents/Report.pdf"), 2 << 20) && ok;
    ok = w.file(QStringLiteral("Downloads/Report.pdf"), 2 << 20) && ok;
    ok = w.file(QStringLiteral("Library/iTunes/iPhone Software Updates/iPhone15,2_Restore.ipsw"), 8 << 20) && ok;
    w.many(QStringLiteral("Documents/work"), 60000);
    w.many(QStringLiteral("Pictures/library"), 20000);
    w.many(QStringLiteral(".npm/_cacache"), 30000);
    w.many(QStringLiteral("Library/Developer/Xcode/DerivedData/App-abc"), 30000);
    w.many(QStringLiteral("Movies/Project.fcpbundle/Event/Render Files/High Quality Media"), 20000);
    ok = w.text(QStringLiteral("Movies/Project.fcpbundle/Event/CurrentVersion.fcpevent"), "fcp") && ok;
    ok = w.text(QStringLiteral("Library/Application Support/MobileSync/Backup/00008110-001A/Info.plist"),
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Device Name</key><string>Phone</string>"
                "</dict></plist>\n") &&
         ok;
    w.many(QStringLiteral("Library/Application Support/MobileSync/Backup/00008110-001A/data"), 30000);
    w.many(QStringLiteral("Projects/src"), 300'000 - w.written());
    if (!ok) {
        std::fprintf(stderr, "tidora-bench: cannot write the home\n");
        return 1;
    }
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::fprintf(stderr, "generated %d files in %s\n", w.written(), qPrintable(home));
    return 0;
}

// Everything a finished review shows and may move, one line each, in its own order: what each
// step found, then every group, item and target with its size, grade and choice. Two runs over one
// unchanged home print the same lines.
void printFindings(const ReviewStore& review)
{
    for (const ReviewStep& s : review.steps())
        std::printf("step\t%s\t%lld\n", qPrintable(s.id), static_cast<long long>(s.found));
    for (const ReviewGroup& g : review.groups()) {
        std::printf("group\t%s\t%s\t%s\n", qPrintable(g.id), qPrintable(g.title), qPrintable(g.sub));
        for (const ReviewItem& i : g.items) {
            std::printf("item\t%s\t%s\t%s\t%lld\t%d\t%d\t%d\t%d\t%s\t%s\n", qPrintable(i.id), qPrintable(i.title),
                        qPrintable(i.sub), static_cast<long long>(i.size), int(i.sizeKnown), int(i.risk),
                        int(i.selected), int(i.infoOnly), qPrintable(i.appURL.value_or(QString())),
                        qPrintable(i.consequence));
            for (const CleanTarget& t : i.targets)
                std::printf("target\t%s\t%lld\t%s\t%s\t%s\n", qPrintable(t.url), static_cast<long long>(t.size),
                            qPrintable(t.dependsOn.value_or(QString())),
                            qPrintable(t.sameContentAs.value_or(QString())),
                            qPrintable(t.requiresPath.value_or(QString())));
        }
    }
    std::printf("total\t%lld\tselected\t%lld\n", static_cast<long long>(review.total()),
                static_cast<long long>(review.selectedSize()));
}

// tidora-bench review HOME [--items]: one review of HOME as the application runs it (the nine steps
// one after another through the stores, then the groups). Prints each step's time and what it found,
// the time to the first figure (step 1 done) and the total; with --items, what it found instead
// (printFindings), to compare two builds. HOME and its XDG folders point into HOME, as in its
// user's session.
int reviewCommand(int argc, char** argv)
{
    if (argc < 1 || (argc > 1 && std::strcmp(argv[1], "--items") != 0)) {
        std::fprintf(stderr, "usage: tidora-bench review HOME [--items]\n");
        return 2;
    }
    const bool items = argc > 1;
    const QString home = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    // The home as its user's session has it: its XDG folders are its own (a Linux home keeps its
    // caches, settings and logs there), so Tidora's own settings and history are kept there too.
    tidora::bench::pointHomeAt(home);

    AppModel model;
    AppModel::setCurrent(&model);
    model.setPane(Pane::review);
    ReviewStore& review = model.review();
    QElapsedTimer timer;
    QList<qint64> doneAt;
    QObject::connect(&review, &ReviewStore::stepsChanged, &review, [&] {
        const auto& steps = review.steps();
        while (doneAt.size() < steps.size() && steps[doneAt.size()].state == ReviewStep::State::done)
            doneAt << timer.nsecsElapsed();
    });
    // The main thread sleeps between events, as in the application: a polling loop here would take a
    // processor from the scans' walks.
    QEventLoop loop;
    QObject::connect(&review, &ReviewStore::phaseChanged, &loop, [&] {
        if (review.phase() != ReviewStore::Phase::scanning)
            loop.quit();
    });
    timer.start();
    review.start(model);
    if (review.phase() == ReviewStore::Phase::scanning)
        loop.exec();
    const qint64 total = timer.nsecsElapsed();
    if (items) {
        printFindings(review);
        AppModel::setCurrent(nullptr);
        return 0;
    }

    qint64 before = 0;
    for (int i = 0; i < doneAt.size(); ++i) {
        const ReviewStep& s = review.steps()[i];
        std::printf("%-10s %8.3f s   %lld bytes\n", qPrintable(s.id), double(doneAt[i] - before) / 1e9,
                    static_cast<long long>(s.found));
        before = doneAt[i];
    }
    std::printf("first figure %.3f s\ntotal %.3f s   %lld groups, %lld bytes proposed\n",
                doneAt.isEmpty() ? 0.0 : double(doneAt.first()) / 1e9, double(total) / 1e9,
                static_cast<long long>(review.groups().size()), static_cast<long long>(review.total()));
    AppModel::setCurrent(nullptr);
    return 0;
}

const tidora::bench::Register make("review-home", &reviewHomeCommand);
const tidora::bench::Register run("review", &reviewCommand);

} // namespace
