// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "../tests/support/RoundTrip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// tidora-bench restore-soak [N] [FIRST]: N random trees (default 2000, seeds FIRST… default 1) go to
// the Trash and come back through the history. Everything happens in a throwaway home below the
// current folder; HOME and the XDG folders point there for the whole run, so the real Trash and
// history are never touched.
int restoreSoak(int argc, char** argv)
{
    const int count = argc > 0 ? std::max(1, std::atoi(argv[0])) : 2000;
    const quint32 first = argc > 1 ? quint32(std::strtoul(argv[1], nullptr, 10)) : 1;

    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);

    const auto home = tidora::bench::throwawayHome("restore-soak");
    if (!home->isValid())
        return 2;
    const QString root = home->path();

    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    qint64 entries = 0;
    qint64 moved = 0;
    for (int i = 0; i < count; ++i) {
        const quint32 seed = first + quint32(i);
        const tidora::test::RoundTrip::Outcome outcome =
            tidora::test::RoundTrip::run(root + QStringLiteral("/work"), seed);
        entries += outcome.entries;
        moved += outcome.moved;
        if (!outcome.error.isEmpty()) {
            ++failures;
            std::printf("FAIL %s\n", qPrintable(outcome.error));
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%d seeds from %u: %d failed; %lld entries, %lld items moved and put back; %.2f s (%.1f ms a tree)\n",
                count, first, failures, static_cast<long long>(entries), static_cast<long long>(moved), seconds,
                1000.0 * seconds / count);
    if (failures > 0)
        home->setAutoRemove(false); // the failing trees stay for a look
    return failures == 0 ? 0 : 1;
}

const tidora::bench::Register reg("restore-soak", &restoreSoak);

} // namespace
