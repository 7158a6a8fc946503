// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "core/FS.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace {

// tidora-bench size DIR [RUNS]: FS::size of DIR and the best wall time of RUNS runs (default 5).
int sizeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench size DIR [RUNS]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[0]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    qint64 bytes = 0;
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        bytes = tidora::FS::size(dir);
        const qint64 ns = t.nsecsElapsed();
        if (best < 0 || ns < best)
            best = ns;
    }
    std::printf("%lld\t%s\n%.3f s\n", static_cast<long long>(bytes), argv[0], double(best) / 1e9);
    return 0;
}

const tidora::bench::Register reg("size", &sizeCommand);

} // namespace
