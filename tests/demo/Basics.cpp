// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/AppIcon.h"

#include <QColor>
#include <QDateTime>

// The first contents of the sample home; each pane adds its own file beside this one.
using tidora::test::TestHome;

namespace {

// Set once during static initialisation, so ages in this part count back from program start, not
// from when the home is built.
const QDateTime kStart = QDateTime::currentDateTime();

// Sizes are bytes written as shifts: 12 << 20 is 12 MiB, 256 << 10 is 256 KiB.
void caches(TestHome& h)
{
    h.file(QStringLiteral("Library/Caches/com.apple.Safari/Cache.db"), 12 << 20);
    h.file(QStringLiteral("Library/Caches/com.spotify.client/Data/d1.bin"), 24 << 20);
    h.file(QStringLiteral("Library/Caches/com.spotify.client/Data/d2.bin"), 18 << 20);
    h.file(QStringLiteral("Library/Caches/com.google.Chrome/Default/Cache/data_1"), 30 << 20);
    h.file(QStringLiteral("Library/Logs/DiagnosticReports/Finder-2026-11-02.ips"), 256 << 10);
    h.file(QStringLiteral("Library/Logs/com.example.agent/agent.log"), 3 << 20);
}

void downloads(TestHome& h)
{
    h.file(QStringLiteral("Downloads/Firefox 132.0.dmg"), 40 << 20);
    h.file(QStringLiteral("Downloads/project-assets.zip"), 8 << 20);
    h.file(QStringLiteral("Downloads/project-assets/readme.txt"), 4 << 10);
    h.file(QStringLiteral("Downloads/세금계산서 2025.pdf"), 600 << 10);
    // The date is set after the file is written, since writing would stamp it with the current
    // time again.
    h.setTimes(QStringLiteral("Downloads/세금계산서 2025.pdf"), kStart.addDays(-200));
}

void apps(TestHome& h)
{
    h.app(QStringLiteral("Applications/Sketchbook.app"), QStringLiteral("com.example.sketchbook"),
          QStringLiteral("Sketchbook"), QStringLiteral("3.2"), 20 << 20,
          tidora::test::appIcon(QColor(255, 140, 60), QStringLiteral("sparkles")));
    // This folder carries the application's name, Sketchbook, not its bundle identifier, so the
    // two must be renamed together.
    h.file(QStringLiteral("Library/Application Support/Sketchbook/brushes.db"), 2 << 20);
}

void largeFiles(TestHome& h)
{
    h.file(QStringLiteral("Movies/Holiday 2025.mov"), 60 << 20);
}

} // namespace

// Constructing this object only stores the lambda in parts(). Registration order across source
// files is not fixed, so the steps must not rely on another part's files.
static tidora::demo::Register basics("basics", [](TestHome& h) {
    caches(h);
    downloads(h);
    apps(h);
    largeFiles(h);
});
