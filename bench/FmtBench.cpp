// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"

#include <benchmark/benchmark.h>

namespace {
void BM_FmtSize(benchmark::State& state)
{
    qint64 n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tidora::Fmt::size(n));
        // Walks sizes 1, 20, 153, 1084 and so on; restarting past 2^50 keeps n far from overflow.
        n = n * 7 + 13;
        if (n > (qint64(1) << 50))
            n = 1;
    }
}
BENCHMARK(BM_FmtSize);
} // namespace
