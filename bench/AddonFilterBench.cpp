// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/VendorFilter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tidora;

// 2,000 add-ons of 40 makers, as the makers tab filters them on every keystroke.
QList<AddonVendor> vendors()
{
    // Sizes run from 0 to 49,000 and each name is unique: maker 3, item 4 becomes "Template Pack 3
    // · Lower Third 4", which is also the last part of its target path.
    QList<AddonVendor> out;
    for (int v = 0; v < 40; ++v) {
        AddonVendor vendor{QStringLiteral("Maker %1 Studios").arg(v), {}};
        for (int i = 0; i < 50; ++i) {
            MediaAddon a;
            a.name = QStringLiteral("Template Pack %1 · Lower Third %2").arg(v).arg(i);
            a.targets = {QStringLiteral("/Users/me/Movies/Motion Templates.localized/Titles.localized/%1").arg(a.name)};
            a.size = 1000 * i;
            vendor.items << a;
        }
        out << vendor;
    }
    return out;
}

// The list is built once, before the timed loop, and the six queries take turns by index, so the
// reported time is an average over short, long, maker-name and padded input.
void BM_AddonSearch(benchmark::State& state)
{
    const QList<AddonVendor> all = vendors();
    const QStringList queries{QStringLiteral("l"),       QStringLiteral("lo"),
                              QStringLiteral("low"),     QStringLiteral("lower third 4"),
                              QStringLiteral("maker 3"), QStringLiteral("  zz ")};
    qsizetype i = 0;
    for (auto _ : state) {
        // DoNotOptimize keeps the otherwise unused result from being dropped together with the
        // work.
        benchmark::DoNotOptimize(filterVendors(all, queries[i % queries.size()]));
        ++i;
    }
}
BENCHMARK(BM_AddonSearch)->Unit(benchmark::kMicrosecond);

} // namespace
