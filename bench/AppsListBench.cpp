// SPDX-License-Identifier: GPL-3.0-or-later
// The installed applications and the leftovers of removed ones as the panes find them on a home,
// dumped one a line with the time on standard error, and a generated Linux home to time them on:
//   tidora-bench apps-home DIR   (2,000 desktop entries, 200 Flatpaks, AppImages, leftovers)
//   tidora-bench apps DIR        kind, name, version, size in bytes, path
//   tidora-bench leftovers DIR   size in bytes, path
//   tidora-bench packages        where the package database's time goes on this system
#include "BenchCommands.h"

#include "core/FS.h"
#include "features/apps/AppScan.h"
#include "features/apps/LinuxAppScan.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/PackageDatabase.h"
#include "platform/ToolRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using namespace tidora;

// Kept in DIR/.tree and compared whole; a changed text makes apps-home generate the tree again.
const QByteArray kTreeVersion = "linux-apps-home 1\n";
constexpr int kEntries = 2000;
constexpr int kFlatpaks = 200;

// Cuts the last part off the path to make the parent folders, then writes the file; an open that
// fails leaves the file out without a message.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// HOME and the XDG folders of the home's own, as a desktop session there would have them.
QString pointAt(const char* arg)
{
    // A relative argument is resolved against the current folder once, here, so the environment
    // variables hold absolute paths.
    const QString home = QDir(QString::fromLocal8Bit(arg)).absolutePath();
    tidora::bench::pointHomeAt(home);
    return home;
}

// Seconds since the timer's last start or restart; reading it doesn't stop the timer, so callers
// restart it between steps.
double since(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

int appsHomeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench apps-home DIR\n");
        return 2;
    }
    const QString h = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    QFile marker(h + QStringLiteral("/.tree"));
    // Only an exact match counts as done; the command then succeeds without touching the tree, so
    // it can be run again at no cost.
    if (marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion) {
        std::fprintf(stderr, "%s is already generated\n", qPrintable(h));
        return 0;
    }
    // The marker may be open with another version's text, so it is closed before its folder is
    // emptied.
    marker.close();
    QDir(h).removeRecursively();
    const QString apps = h + QStringLiteral("/.local/share/applications/");
    const QString bin = h + QStringLiteral("/opt/bin/");
    for (int i = 0; i < kEntries; ++i) {
        // Ten tools share a vendor: i = 57 gives org.vendor5.Tool57.
        const QString id = QStringLiteral("org.vendor%1.Tool%2").arg(i / 10).arg(i);
        const QString program = bin + QStringLiteral("tool%1").arg(i);
        write(program, QByteArray(4096, 'x'));
        // A newly written file is not executable, and the entry's Exec line has to name a program
        // that can really be started, unlike the dead launchers further down.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program's path is quoted so that a space in DIR doesn't split the Exec line. The
        // translated names give the reader more than one Name line to choose from.
        QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tool " + QByteArray::number(i) +
                           "\nName[de]=Werkzeug " + QByteArray::number(i) + "\nName[ko]=도구 " + QByteArray::number(i) +
                           "\nComment=A generated tool\nExec=\"" + QFile::encodeName(program) +
                           "\" %U\nIcon=" + id.toUtf8() + "\nCategories=Utility;\n";
        // Every tenth one is hidden from menus, as helpers are.
        if (i % 10 == 9)
            entry += "NoDisplay=true\n";
        write(apps + id + QStringLiteral(".desktop"), entry);
    }
    const QString flatpak = h + QStringLiteral("/.local/share/flatpak/");
    for (int i = 0; i < kFlatpaks; ++i) {
        const QString id = QStringLiteral("io.flatvendor%1.App%2").arg(i / 5).arg(i);
        // For i = 12 this ends in app/io.flatvendor2.App12/x86_64/stable/abc12, where the last
        // part plays the role of the commit.
        const QString deploy = flatpak + QStringLiteral("app/") + id + QStringLiteral("/x86_64/stable/abc%1").arg(i);
        write(deploy + QStringLiteral("/metadata"), "[Application]\nname=" + id.toUtf8() + "\ncommand=app\n");
        write(deploy + QStringLiteral("/files/bin/app"), QByteArray(8192, 'f'));
        // The version stands only in this file, as 2.0 to 2.199, and not in the launcher or the
        // metadata.
        write(deploy + QStringLiteral("/files/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
              "<component><releases><release version=\"2." + QByteArray::number(i) +
                  "\" date=\"2024-01-01\"/></releases></component>\n");
        // Both links are relative to the folder they lie in: "current" leads from the
        // application's folder to x86_64/stable, and "active" from there to abc12. Followed one
        // after the other they reach the deployed files.
        QFile::link(QStringLiteral("abc%1").arg(i),
                    deploy.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/active"));
        QFile::link(QStringLiteral("x86_64/stable"),
                    flatpak + QStringLiteral("app/") + id + QStringLiteral("/current"));
        write(flatpak + QStringLiteral("exports/share/applications/") + id + QStringLiteral(".desktop"),
              "[Desktop Entry]\nType=Application\nName=Flat " + QByteArray::number(i) + "\nExec=/usr/bin/flatpak run " +
                  id.toUtf8() + "\nX-Flatpak=" + id.toUtf8() + "\n");
        // Data of an application that is installed, the counterpart to the io.gone folders below,
        // which have no entry under flatpak/app.
        write(h + QStringLiteral("/.var/app/") + id + QStringLiteral("/config/settings"), QByteArray(2048, 's'));
    }
    // Leftovers: Flatpak data of removed ones, reverse-domain folders nothing owns, dead launchers.
    for (int i = 0; i < 20; ++i) {
        // Each pass leaves four traces: Flatpak data, a config folder, a cache folder and a
        // launcher. The config and cache folders share the name com.goneN.Editor, so they can be
        // seen as one application's.
        write(h + QStringLiteral("/.var/app/io.gone%1.App/data/db").arg(i), QByteArray(16384, 'd'));
        write(h + QStringLiteral("/.config/com.gone%1.Editor/prefs").arg(i), QByteArray(2048, 'p'));
        write(h + QStringLiteral("/.cache/com.gone%1.Editor/blob").arg(i), QByteArray(32768, 'c'));
        // The AppImage named in Exec is never created; the loop below only makes files called
        // Thing.
        write(apps + QStringLiteral("gone-%1.desktop").arg(i),
              "[Desktop Entry]\nType=Application\nName=Gone " + QByteArray::number(i) +
                  "\nExec=" + QFile::encodeName(h) + "/Applications/Gone-" + QByteArray::number(i) + ".AppImage\n");
    }
    for (int i = 0; i < 5; ++i) {
        const QString image = h + QStringLiteral("/Applications/Thing%1-1.%1.0-x86_64.AppImage").arg(i);
        // The length is given because the header contains a zero byte, where a plain C string
        // would end: 1 + 3 + 4 + 3 = 11. The literal is split after \x7f and \x00 because the E
        // and A that follow are hex digits and would be read as part of the escape.
        write(image, QByteArray("\x7f"
                                "ELF\x02\x01\x01\x00"
                                "AI\x02",
                                11) +
                         QByteArray(1 << 20, 'a'));
    }
    // Comes after everything else, so an interrupted run is generated anew and not reported as
    // done.
    write(h + QStringLiteral("/.tree"), kTreeVersion);
    std::fprintf(stderr, "generated %d desktop entries and %d Flatpaks in %s\n", kEntries, kFlatpaks, qPrintable(h));
    return 0;
}

int appsCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench apps HOME\n");
        return 2;
    }
    // QCoreApplication keeps references to the argument count and array, so both are locals
    // declared before it and outlive it. The command's own arguments are not passed on to Qt.
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    // Must precede the enumeration, which takes no folder and has only the environment to go by.
    pointAt(argv[0]);
    QElapsedTimer t;
    t.start();
    const QList<InstalledApp> apps = AppScan::enumerate();
    const double listed = since(t);
    t.restart();
    for (const InstalledApp& a : apps) {
        // A size that came with the listing is used as it is; only the others are measured on
        // disk, so the second time printed depends on how many lack one.
        const qint64 size = a.listedSize ? *a.listedSize : FS::size(a.measuredPath());
        std::printf("%s\t%s\t%s\t%lld\t%s\n", qPrintable(LinuxAppScan::kindName(a.kind)), a.name.toUtf8().constData(),
                    a.version.toUtf8().constData(), static_cast<long long>(size), QFile::encodeName(a.url).constData());
    }
    // The second figure also includes printing the lines. Times go to standard error, so the list
    // on standard output can be saved and compared between runs.
    std::fprintf(stderr, "%.3f s   %lld applications listed; %.3f s measuring their sizes\n", listed,
                 static_cast<long long>(apps.size()), since(t));
    return 0;
}

int leftoversCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench leftovers HOME\n");
        return 2;
    }
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    pointAt(argv[0]);
    QElapsedTimer t;
    t.start();
    // Collected from the same home, after pointAt, and in lower case, so spellings that differ
    // only in case become one entry.
    QSet<QString> installed;
    for (const InstalledApp& a : AppScan::enumerate())
        installed.insert(a.bundleID.toLower());
    const double listed = since(t);
    t.restart();
    const OrphanStore::Scan scan = OrphanStore::collectAll(installed);
    const double collected = since(t);
    int lines = 0;
    // Prints both lists of each orphan, the files and the kept ones, without marking which is
    // which; `lines` counts the two together.
    for (const Orphan& o : scan.orphans)
        for (const QList<CleanTarget>* list : {&o.files, &o.kept})
            for (const CleanTarget& target : *list) {
                std::printf("%lld\t%s\n", static_cast<long long>(target.size),
                            QFile::encodeName(target.url).constData());
                ++lines;
            }
    // The count of leftovers is of applications, the count of paths of printed lines, so the
    // second can be much larger. When the scan reports that it was not fully answered, the line
    // says so, as the list may then be incomplete.
    std::fprintf(stderr, "%.3f s   %lld leftovers of removed applications, %d paths%s (installed listed in %.3f s)\n",
                 collected, static_cast<long long>(scan.orphans.size()), lines,
                 scan.answered ? "" : "; some could not be checked", listed);
    return 0;
}

// The package database of the system this runs on, step by step: the tool, the reading of its
// answer, then the answers a scan gets while dpkg's status is unchanged.
int packagesCommand(int, char**)
{
    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    QElapsedTimer t;
    t.start();
    // Takes the format and output limit from PackageDatabase, so the text timed here is in the
    // form that parse() expects.
    const auto out = ToolRunner::output(
        QString::fromLatin1(PackageDatabase::kTool),
        {QStringLiteral("-W"), QStringLiteral("--showformat=") + QString::fromLatin1(PackageDatabase::kFormat)},
        ToolRunner::kTimeLimit, PackageDatabase::kOutputLimit);
    const double ran = since(t);
    // No answer ends the command with status 1, as the steps after it would have nothing to read.
    if (!out) {
        std::fprintf(stderr, "%s gave no answer (%.3f s)\n", PackageDatabase::kTool, ran);
        return 1;
    }
    t.restart();
    const PackageDatabase db = PackageDatabase::parse(*out);
    const double parsed = since(t);
    t.restart();
    // Asked twice in a row, each timed on its own: the gap between the two shows what reuse saves.
    // Anything that used current() earlier in this command would spoil the first figure.
    const auto first = PackageDatabase::current();
    const double firstAsked = since(t);
    t.restart();
    const auto again = PackageDatabase::current();
    const double reused = since(t);
    std::printf("%lld packages, %lld bytes of answer\n", static_cast<long long>(db.size()),
                static_cast<long long>(out->size()));
    // "; differs!" appears when either call gave no database, or when the second holds another
    // number of packages than the answer parsed above. Only the counts are compared, not the
    // packages. The last time has six decimals because reuse can take far less than a millisecond.
    std::fprintf(stderr,
                 "%.3f s running the tool\n%.3f s reading its answer\n%.3f s first scan's database\n"
                 "%.6f s next scan's database (status unchanged)%s\n",
                 ran, parsed, firstAsked, reused, first && again && again->size() == db.size() ? "" : "; differs!");
    return 0;
}

const tidora::bench::Register packagesReg("packages", &packagesCommand);
// Another bench file has a homeReg too; the unnamed namespaces keep the two apart. The string is
// the word typed on the command line, so it must be unique among all commands.
const tidora::bench::Register homeReg("apps-home", &appsHomeCommand);
const tidora::bench::Register appsReg("apps", &appsCommand);
const tidora::bench::Register leftoversReg("leftovers", &leftoversCommand);

} // namespace
