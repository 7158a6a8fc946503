// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "platform/Plist.h"
#include "support/HostilePlists.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

namespace Hostile = tidora::test::HostilePlists;

// Each row keeps a generator instead of the bytes, so an input takes up memory only while its turn
// runs, and naming one row leaves the 64 MB ones unbuilt.
const struct {
    const char* name;
    std::function<QByteArray()> make;
} kInputs[] = {
    {"deep-xml", [] { return Hostile::deepXml(61000); }},
    {"deep-xml-behind-comment", [] { return Hostile::deepXmlBehindComment(61000); }},
    {"deep-xml-behind-cdata", [] { return Hostile::deepXmlBehindCdata(61000); }},
    {"deep-binary-chain", [] { return Hostile::deepBinaryChain(40000); }},
    {"shared-string-bomb", [] { return Hostile::sharedObjectBomb(5, 14, 3000); }},
    {"shared-array-bomb", [] { return Hostile::sharedObjectBomb(40, 2, 1); }},
    {"shared-string-bomb-4mb", [] { return Hostile::sharedObjectBomb(4, 14, 4200000); }},
    {"binary-array-25k", [] { return Hostile::wideArray(25000, true); }},
    {"binary-array-100k", [] { return Hostile::wideArray(100000, true); }},
    {"binary-array-150k", [] { return Hostile::wideArray(150000, true); }},
    {"xml-array-150k", [] { return Hostile::wideArray(150000, false); }},
    {"preferences-1mb", [] { return Hostile::longPreferences(1 << 20); }},
    {"info-plist-8mb", [] { return Hostile::largeInfoPlist(8 << 20); }},
    {"backup-info-64mb", [] { return Hostile::largeBackupInfo(64 << 20, true); }},
    {"backup-info-64mb-xml", [] { return Hostile::largeBackupInfo(64 << 20, false); }},
};

// tidora-bench plist-hostile [NAME]: reads one hostile or long property list (or each in turn)
// through the reader and prints whether it was refused, how long that took and how many steps it
// counted. Run it under /usr/bin/time -v for the peak memory.
int plistHostile(int argc, char** argv)
{
    // Counts the inputs run, not the ones read successfully. The name must match in full:
    // "deep-xml" runs one row and exits 0, while "deep" runs none and exits 2.
    int found = 0;
    for (const auto& input : kInputs) {
        if (argc > 0 && std::strcmp(argv[0], input.name) != 0)
            continue;
        ++found;
        // Built before the timer starts, so the time covers parsing alone. Peak memory still
        // includes these bytes, so name a single input when measuring it.
        const QByteArray data = input.make();
        QElapsedTimer timer;
        timer.start();
        qint64 steps = 0;
        const auto value = tidora::Plist::parse(data, &steps);
        // The clock is read while value is still alive, so freeing the parsed tree is not timed. A
        // refusal is only printed and does not change the exit status.
        std::printf("%-26s %9lld bytes: %s in %.3f s, %lld steps\n", input.name, static_cast<long long>(data.size()),
                    value ? "read" : "refused", double(timer.nsecsElapsed()) / 1e9, static_cast<long long>(steps));
    }
    // Reached only with an unmatched name, since without an argument every row runs.
    if (!found)
        std::fprintf(stderr, "plist-hostile: no input named %s\n", argc > 0 ? argv[0] : "");
    return found ? 0 : 2;
}

const tidora::bench::Register reg("plist-hostile", &plistHostile);

} // namespace
