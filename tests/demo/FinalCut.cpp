// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/FCPFixtures.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>

// Final Cut Pro libraries for the Final Cut pane: two in the Movies folder and one a folder down,
// with render and analysis files, proxies and optimised media whose originals are there, proxies
// whose originals are missing (their event shows as skipped) and one library without cache media.
// The settings already list the pane, so the sidebar shows it before the first scan.
using namespace tidora;
using tidora::test::TestHome;

namespace {

using tidora::test::MiB;

void analysis(TestHome& h, const QString& root, qint64 bytes)
{
    h.file(root + QStringLiteral("/Analysis Files/Stabilization Files/clip-01.stab"), bytes);
    h.file(root + QStringLiteral("/Analysis Files/Color Adjustment Files/clip-01.color"), bytes / 4);
}

void wedding(TestHome& h)
{
    const QString lib = QStringLiteral("Movies/Wedding 2025.fcpbundle");
    h.file(lib + QStringLiteral("/CurrentVersion.flexolibrary"), 512 << 10);
    test::fcpRenderFolders(h, lib, 4, 3 * MiB);
    analysis(h, lib, 4 * MiB);
    const QString ceremony = lib + QStringLiteral("/Ceremony");
    test::fcpOriginals(h, ceremony,
                       {QStringLiteral("A001.mov"), QStringLiteral("A002.mov"), QStringLiteral("B001.MOV")}, 256 << 10);
    test::fcpMedia(h, ceremony, FCPKind::proxy,
                   {QStringLiteral("A001.mov"), QStringLiteral("A002.mov"), QStringLiteral("b001.mov")}, 4 * MiB);
    test::fcpMedia(h, ceremony, FCPKind::optimized, {QStringLiteral("A001.mov")}, 8 * MiB);
    test::fcpRenderFolders(h, ceremony, 2, 2 * MiB);
    // Originals left on a card that is gone: their proxies stay, and the event counts as skipped.
    const QString reception = lib + QStringLiteral("/Reception");
    test::fcpOriginals(h, reception, {});
    test::fcpMedia(h, reception, FCPKind::proxy, {QStringLiteral("C001.mov"), QStringLiteral("C002.mov")}, 3 * MiB);
}

void brandFilm(TestHome& h)
{
    const QString lib = QStringLiteral("Movies/Client Projects/Brand Film.fcpbundle");
    h.file(lib + QStringLiteral("/CurrentVersion.flexolibrary"), 256 << 10);
    test::fcpRenderFolders(h, lib, 2, 2 * MiB);
    analysis(h, lib, 2 * MiB);
    const QString interviews = lib + QStringLiteral("/Interviews");
    const QStringList clips{QStringLiteral("Interview 1.mov"), QStringLiteral("Interview 2.mov")};
    test::fcpOriginals(h, interviews, clips, 256 << 10);
    test::fcpMedia(h, interviews, FCPKind::proxy, clips, 3 * MiB);
}

void archiveLibrary(TestHome& h)
{
    // Found and counted, but holds nothing to clean.
    const QString lib = QStringLiteral("Movies/Archive 2019.fcpbundle");
    h.file(lib + QStringLiteral("/CurrentVersion.flexolibrary"), 128 << 10);
    test::fcpOriginals(h, lib + QStringLiteral("/Trip"), {QStringLiteral("GOPR0001.MP4")}, 2 * MiB);
}

void libraryListPane(TestHome& h)
{
    QSettings defaults(h.path(QStringLiteral(".config/Tidora/Tidora.conf")), QSettings::IniFormat);
    QStringList panes = defaults.value(QStringLiteral("discoveredPanes")).toStringList();
    if (!panes.contains(QStringLiteral("finalCut")))
        panes << QStringLiteral("finalCut");
    defaults.setValue(QStringLiteral("discoveredPanes"), panes);
    defaults.sync();
}

} // namespace

static tidora::demo::Register finalCutPart("finalcut", [](TestHome& h) {
    wedding(h);
    brandFilm(h);
    archiveLibrary(h);
    h.setTimes(QStringLiteral("Movies/Wedding 2025.fcpbundle"), QDateTime::currentDateTime().addDays(-3));
    libraryListPane(h);
});
