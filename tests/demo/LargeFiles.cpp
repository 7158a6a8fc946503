// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/SizedFiles.h"

#include <QDateTime>
#include <QTextStream>

// Large files for the large files pane: the user's own in Movies, Downloads and Documents, files
// applications own under ~/Library, a sparse decoy and a video inside a Photos library, which are
// never listed. Made with fallocate (instant) and only while the disk keeps 10 GB free afterwards.
using tidora::test::TestHome;

namespace {

using tidora::test::MB;
constexpr qint64 kKeepFree = 10'000 * MB;

struct Big {
    const char* rel;
    qint64 bytes;
    int modifiedDaysAgo;
    int usedDaysAgo;
};

const Big kFiles[] = {
    {"Movies/Wedding 2024 - Final Cut.mov", 700 * MB, 420, 300},
    {"Downloads/Sample Footage 4K.zip", 520 * MB, 12, 12},
    {"Documents/Photo Archive 2019.zip", 500 * MB, 1900, 1100},
    {"Library/Application Support/Google/Chrome/OptGuideOnDeviceModel/weights.bin", 510 * MB, 60, 2},
    {"Library/Containers/com.example.sketchbook/Data/Library/Application Support/Brushes.cache", 500 * MB, 90, 5},
    {"Library/Developer/Xcode/DerivedData/Tidora-bzq/Index.noindex/DataStore/records.db", 500 * MB, 20, 1},
    {"Pictures/Photos Library.photoslibrary/originals/4/IMG_0412.mov", 500 * MB, 700, 700},
    // A Linux home's application data: a game's files in Steam's folder.
    {".local/share/Steam/steamapps/common/Hollow Knight/data.unity3d", 540 * MB, 200, 9},
};

} // namespace

static tidora::demo::Register largeFilesPart("largefiles", [](TestHome& h) {
    qint64 total = 0;
    for (const Big& b : kFiles)
        total += b.bytes;
    const qint64 free = tidora::test::freeBytes(h.root());
    if (free < 0 || free - total < kKeepFree) {
        QTextStream(stdout) << "Large files left out: " << total / MB << " MB would leave less than "
                            << kKeepFree / MB / 1000 << " GB free on this disk\n";
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (const Big& b : kFiles) {
        const QString rel = QString::fromUtf8(b.rel);
        if (!tidora::test::allocatedFile(h.path(rel), b.bytes)) {
            QTextStream(stdout) << "Large file left out (the disk refused it): " << rel << "\n";
            continue;
        }
        h.setTimes(rel, now.addDays(-b.modifiedDaysAgo), now.addDays(-b.usedDaysAgo));
    }
    // Long but empty: its length passes the size test, its allocation does not.
    tidora::test::sparseFile(h.path(QStringLiteral("Movies/Render Cache.mov")), 2000 * MB);
});
