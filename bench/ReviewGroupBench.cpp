// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "features/AppModel.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tidora;

// Times how long a large review group takes to open. A synthetic group goes into the model's
// review store, which is marked done, and each pass then shows a new view, selects the group by
// its id and reads one clock twice. The id set here must match the one passed to setReviewGroup.
ReviewGroup duplicates(int count)
{
    ReviewGroup g;
    g.id = QStringLiteral("dups");
    g.title = QStringLiteral("Duplicates");
    g.sub = QStringLiteral("Same files in two places");
    g.symbol = QStringLiteral("doc.on.doc");
    for (int i = 0; i < count; ++i) {
        ReviewItem item;
        item.id = QStringLiteral("dup-%1").arg(i);
        item.title = QStringLiteral("Report %1.pdf").arg(i);
        item.sub = QStringLiteral("~/Downloads/Report %1.pdf").arg(i);
        // Sizes differ by one byte per item: item 0 has 1000000, item 999 has 1000999.
        item.size = 1'000'000 + i;
        item.risk = Risk::safe;
        item.selected = true;
        CleanTarget t;
        t.url = QStringLiteral("/home/user/Downloads/Report %1.pdf").arg(i);
        t.size = item.size;
        item.targets = {t};
        g.items << item;
    }
    return g;
}

// tidora-bench review-group [ITEMS] [RUNS]: opens a review group of ITEMS duplicate items (default
// 1000) on the results screen, as a click on its tile does; prints the time until the detail is
// built and until its first frame is painted, best of RUNS (default 10), offscreen, motion off.
int reviewGroupCommand(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, so such input runs with 1 item, not the default
    // 1000.
    const int count = argc > 0 ? std::max(1, std::atoi(argv[0])) : 1000;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const auto own = bench::throwawayHome("review-group");
    if (!own->isValid())
        return 2;
    // Qt reads the platform name while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    Motion::setEnabled(false);

    AppModel model;
    model.review().setGroups({duplicates(count)});
    model.review().setPhase(ReviewStore::Phase::done);
    model.setPane(Pane::review);
    qint64 built = -1, painted = -1;
    // Runs one pass more than asked: 10 runs make 11 passes, the first uncounted.
    for (int i = 0; i <= runs; ++i) {
        ReviewView view(model);
        view.resize(1240, 800);
        view.show();
        QCoreApplication::processEvents();
        // Paints the view without the group first, so that cost stays outside the clock.
        view.grab();
        QElapsedTimer clock;
        clock.start();
        model.setReviewGroup(QStringLiteral("dups"));
        QCoreApplication::processEvents();
        const qint64 b = clock.nsecsElapsed();
        view.grab();
        // The clock is not restarted, so this figure includes the build time.
        const qint64 p = clock.nsecsElapsed();
        // Closes the group so the next pass opens it afresh.
        model.setReviewGroup(std::nullopt);
        if (i == 0)
            continue; // warm-up
        // -1 means no result yet; the two minima may come from different passes.
        built = built < 0 ? b : std::min(built, b);
        painted = painted < 0 ? p : std::min(painted, p);
    }
    std::printf("group of %d duplicate items, best of %d\n", count, runs);
    std::printf("%-32s %8.1f ms\n", "detail built", double(built) / 1e6);
    std::printf("%-32s %8.1f ms\n", "first frame painted", double(painted) / 1e6);
    return 0;
}

const bench::Register reg("review-group", &reviewGroupCommand);

} // namespace
