// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunningApps.h"

#include <benchmark/benchmark.h>

namespace {
// One look at this machine's /proc, as the clean-up takes before it moves anything and the
// applications pane every 2 s: executables, command lines, control groups and sandboxes.
void BM_RunningAppsSnapshot(benchmark::State& state)
{
    qsizetype processes = 0;
    for (auto _ : state) {
        const tidora::RunningApps running = tidora::RunningApps::snapshot();
        processes = running.apps().size();
        benchmark::DoNotOptimize(processes);
    }
    state.counters["processes"] = double(processes);
}
BENCHMARK(BM_RunningAppsSnapshot)->Unit(benchmark::kMillisecond);
} // namespace
