// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/DesktopCaptureNames.h"
#include "platform/MoCatalog.h"
#include "support/MoWriter.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList kAsked{QStringLiteral("Screenshot from %s"), QStringLiteral("Screenshot From %s"),
                         QStringLiteral("Screencast from %d %t.webm"), QStringLiteral("Screenshots")};

// A catalogue of range(0) bytes whose rows all name one long msgid: the time per byte stays flat
// from 256 KB to 16 MB when the reading is linear in the file's size.
void BM_MoCatalogSharedRows(benchmark::State& state)
{
    const qsizetype size = qsizetype(state.range(0));
    const QByteArray data = tidora::test::moSharedRows(quint32(size / 2 / 16), QByteArray(size / 2, 'x'), "x");
    for (auto _ : state)
        benchmark::DoNotOptimize(tidora::MoCatalog::translations(data, kAsked));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_MoCatalogSharedRows)->RangeMultiplier(4)->Range(256 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

// One file name asked of every capture name's expression, the table's alone: a name that is no
// capture (the common case in a folder) and one that is.
void BM_CaptureNameMatch(benchmark::State& state)
{
    const tidora::DesktopCaptureNames::Matcher matcher;
    const QString names[] = {QStringLiteral("Holiday in Lisbon 2025.jpg"),
                             QStringLiteral("Screenshot from 2026-03-04 10-11-12.png")};
    const QString& name = names[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.matches(name));
}
BENCHMARK(BM_CaptureNameMatch)->Arg(0)->Arg(1);

} // namespace
