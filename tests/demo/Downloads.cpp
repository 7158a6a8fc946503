// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/SizedFiles.h"
#include "support/ZipWriter.h"

#include <QDateTime>
#include <QFile>
#include <sys/xattr.h>

// The Downloads folder for the Downloads pane: installers of the installed applications (the same
// and another major version, a beta, one copied from a disk without a where-from address, Linux
// packages and an AppImage), real ZIP archives beside their extracted folders (complete, one of them
// stored by a Mac with decomposed Korean names; a file missing; a size changed; never extracted; a
// ZIP64 archive whose sizes only its ZIP64 fields hold), a .tar.gz with its folder, and old files
// and an old folder.
using tidora::test::TestHome;
using tidora::test::ZipEntry;

namespace {

using tidora::test::MB;
const QDateTime kDownloadsNow = QDateTime::currentDateTime();

struct Installer {
    const char* name;
    qint64 bytes;
    bool whereFrom;
};

void installers(TestHome& h)
{
    const Installer list[] = {
        {"Figma-124.6.0.dmg", 82 * MB, true},              // Figma 124.6: the same major version
        {"Blender-4.2.1-macos-arm64.dmg", 140 * MB, true}, // Blender 4.2
        {"Zoom_5.17.11.pkg", 48 * MB, true},               // Zoom 6.3.1: another major version
        {"Figma 125.0 beta.dmg", 84 * MB, true},           // a beta of an application installed as is
        {"Transmit 5.dmg", 22 * MB, false},                // copied from a disk: no address to go by
        {"ThingsInstaller.pkg", 18 * MB, true},            // no number at all: any version will do
        {"Obsidian-1.7.7.dmg", 96 * MB, true},             // not installed
        // The Linux kinds: a package, an AppImage, an RPM named by its architecture only.
        {"code_1.96.2-1734607745_amd64.deb", 98 * MB, true},
        {"Obsidian-1.7.7.AppImage", 118 * MB, true},
        {"zoom_x86_64.rpm", 61 * MB, true}, // Zoom is installed; the name carries no version
    };
    for (const Installer& i : list) {
        const QString rel = QStringLiteral("Downloads/") + QString::fromUtf8(i.name);
        if (!tidora::test::allocatedFile(h.path(rel), i.bytes))
            h.file(rel, 64 << 10);
        if (i.whereFrom) {
            const QByteArray url = "https://example.com/download/" + QByteArray(i.name);
            ::setxattr(QFile::encodeName(h.path(rel)).constData(), "user.xdg.origin.url", url.constData(),
                       size_t(url.size()), 0);
        }
    }
}

QByteArray data(qint64 bytes, char fill)
{
    return QByteArray(qsizetype(bytes), fill);
}

// The archive and, unless `extractTo` is empty, its files below that folder of Downloads as an
// extractor writes them: composed names, without the Mac's extras and, with `strip`, without the
// archive's top folder.
void archive(TestHome& h, const QString& name, const QList<ZipEntry>& entries, const QString& extractTo,
             bool strip = false, const tidora::test::ZipLayout& layout = {})
{
    tidora::test::writeZip(h.path(QStringLiteral("Downloads/") + name), entries, layout);
    if (extractTo.isEmpty())
        return;
    for (const ZipEntry& e : entries) {
        QString rel = QString::fromUtf8(e.name).normalized(QString::NormalizationForm_C);
        if (rel.startsWith(QStringLiteral("__MACOSX")))
            continue;
        if (strip)
            rel = rel.section(QLatin1Char('/'), 1);
        const QString path = QStringLiteral("Downloads/") + extractTo + QLatin1Char('/') + rel;
        if (rel.isEmpty() || rel.endsWith(QLatin1Char('/')))
            h.dir(path);
        else
            h.file(path, e.data);
    }
}

void archives(TestHome& h)
{
    // Complete, extracted without the archive's top folder.
    archive(h, QStringLiteral("Brand Assets.zip"),
            {ZipEntry::folder(QStringLiteral("Brand Assets/")),
             ZipEntry::file(QStringLiteral("Brand Assets/logo.svg"), data(180'000, 'l')),
             ZipEntry::file(QStringLiteral("Brand Assets/fonts/Display.otf"), data(2'400'000, 'f')),
             ZipEntry::file(QStringLiteral("Brand Assets/guide.pdf"), data(3'100'000, 'g')),
             ZipEntry::file(QStringLiteral("__MACOSX/Brand Assets/._logo.svg"), data(200, 'r'))},
            QStringLiteral("Brand Assets"), true);
    // Made on a Mac: decomposed Korean names; extracted here with composed ones. Still complete.
    QList<ZipEntry> trip;
    for (const auto& [name, bytes] :
         {std::pair{"여행 사진/제주 바다.jpg", 1'800'000}, {"여행 사진/한라산.jpg", 2'200'000}})
        trip << ZipEntry::file(QString::fromUtf8(name).normalized(QString::NormalizationForm_D), data(bytes, 'j'));
    archive(h, QStringLiteral("여행 사진.zip"), trip, QStringLiteral("여행 사진"), true);

    // A file missing from the extracted folder.
    archive(h, QStringLiteral("Quarterly Report.zip"),
            {ZipEntry::file(QStringLiteral("report.docx"), data(900'000, 'd')),
             ZipEntry::file(QStringLiteral("figures.xlsx"), data(1'300'000, 'x')),
             ZipEntry::file(QStringLiteral("appendix.pdf"), data(700'000, 'a'))},
            QStringLiteral("Quarterly Report"));
    QFile::remove(h.path(QStringLiteral("Downloads/Quarterly Report/appendix.pdf")));
    // A file changed since it was extracted.
    archive(h, QStringLiteral("website-backup.zip"),
            {ZipEntry::file(QStringLiteral("site/index.html"), data(40'000, 'h')),
             ZipEntry::file(QStringLiteral("site/app.js"), data(1'200'000, 'j'))},
            QStringLiteral("website-backup"));
    h.file(QStringLiteral("Downloads/website-backup/site/app.js"), data(1'150'000, 'k'));
    // Never extracted.
    archive(h, QStringLiteral("Invoices 2024.zip"),
            {ZipEntry::file(QStringLiteral("invoice-01.pdf"), data(400'000, 'i')),
             ZipEntry::file(QStringLiteral("invoice-02.pdf"), data(420'000, 'i'))},
            {});
    // ZIP64 end records, and a member whose size only its ZIP64 field holds (as past 4 GB).
    ZipEntry logs = ZipEntry::file(QStringLiteral("logs/sensor-2024.csv"), data(2'600'000, 'c'));
    logs.sizeInZip64 = true;
    archive(h, QStringLiteral("sensor-logs.zip"),
            {ZipEntry::file(QStringLiteral("logs/README.txt"), data(2'000, 't')), logs}, QStringLiteral("sensor-logs"),
            true, {true, {}});

    // Not a ZIP: it cannot be looked into.
    h.file(QStringLiteral("Downloads/photos.tar.gz"), data(4'500'000, 'z'));
    h.file(QStringLiteral("Downloads/photos.tar/IMG_0001.heic"), data(2'000'000, 'p'));
}

void oldFiles(TestHome& h)
{
    struct Old {
        const char* rel;
        qint64 bytes;
        int daysSinceUse;
    };
    const Old list[] = {
        {"Downloads/Tax Return 2023.pdf", 3'200'000, 240},
        {"Downloads/conference-talk.mp4", 48'000'000, 130},
        {"Downloads/scan_0042.tiff", 900'000, 300},     // too small to list
        {"Downloads/meeting-notes.txt", 1'500'000, 20}, // used lately
    };
    for (const Old& o : list) {
        h.file(QString::fromUtf8(o.rel), data(o.bytes, 'o'));
        h.setTimes(QString::fromUtf8(o.rel), kDownloadsNow.addDays(-o.daysSinceUse - 10),
                   kDownloadsNow.addDays(-o.daysSinceUse));
    }
    // A folder not opened for half a year.
    for (int i = 1; i <= 4; ++i)
        h.file(QStringLiteral("Downloads/Wedding Photos/IMG_%1.jpg").arg(2000 + i), data(1'600'000, 'w'));
    h.setTimes(QStringLiteral("Downloads/Wedding Photos"), kDownloadsNow.addDays(-190), kDownloadsNow.addDays(-180));
}

} // namespace

static tidora::demo::Register downloadsPart("downloads", [](TestHome& h) {
    installers(h);
    archives(h);
    oldFiles(h);
});
