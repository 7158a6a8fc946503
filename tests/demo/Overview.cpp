// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include "platform/TrashInfoFile.h"

#include <QDateTime>
#include <QFile>

// A Trash worth emptying for the overview's Trash card: a few larger things trashed outside
// Tidora over the last weeks, beside what the history part put there.
using tidora::test::TestHome;

namespace {

using tidora::test::MiB;

void trashedItem(TestHome& h, const QString& originalRel, const QString& name, qint64 bytes, int daysAgo)
{
    const QString trash = QStringLiteral(".local/share/Trash/");
    h.file(trash + QStringLiteral("files/") + name, bytes);
    h.file(trash + QStringLiteral("info/") + name + QStringLiteral(".trashinfo"),
           tidora::TrashInfoFile::text(QFile::encodeName(h.path(originalRel)),
                                       QDateTime::currentDateTime().addDays(-daysAgo)));
}

} // namespace

static tidora::demo::Register overviewPart("overview", [](TestHome& h) {
    trashedItem(h, QStringLiteral("Movies/Export v3.mov"), QStringLiteral("Export v3.mov"), 90 * MiB, 9);
    trashedItem(h, QStringLiteral("Downloads/Xcode-old.xip"), QStringLiteral("Xcode-old.xip"), 60 * MiB, 14);
    trashedItem(h, QStringLiteral("Desktop/Old Slides.key"), QStringLiteral("Old Slides.key"), 18 * MiB, 3);
});
