// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DevFixtures.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

namespace tidora::test {

namespace {

// Fills a test home with what developer tools leave behind: build output, package downloads, Go
// modules, device symbols and simulators. developerCaches runs one builder for each of these on
// the same home. Device symbols and simulators are given ages, counted back from this one moment,
// which is taken once at start-up so that they stay consistent. The Go tree ends up read-only
// instead, so its builder has to undo that before it can write there again.
const QDateTime kNow = QDateTime::currentDateTime();
constexpr qint64 MB = 1 << 20;

const QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Folders keep their execute bits, without which nothing inside could be opened: files end up as
// 0444 and folders as 0555.
const QFileDevice::Permissions kReadOnlyDir =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

void buildProducts(TestHome& h)
{
    // The sizes here add up to 16 MB: 9 for the Sketchbook project, 2 for the module cache beside
    // it, 2 for the archive and 3 for the simulator cache. Tests that expect totals depend on
    // them.
    h.file(QStringLiteral("Library/Developer/Xcode/DerivedData/Sketchbook-abcdefghijklmnop/Build/Products/Debug/"
                          "Sketchbook.app/Contents/MacOS/Sketchbook"),
           6 * MB);
    h.file(QStringLiteral("Library/Developer/Xcode/DerivedData/Sketchbook-abcdefghijklmnop/Index.noindex/DataStore/"
                          "v5/units.db"),
           3 * MB);
    h.file(QStringLiteral("Library/Developer/Xcode/DerivedData/ModuleCache.noindex/Foundation-1A2B.pcm"), 2 * MB);
    h.file(QStringLiteral("Library/Developer/Xcode/Archives/2026-10-02/Sketchbook 3.1.xcarchive/dSYMs/"
                          "Sketchbook.app.dSYM/Contents/Resources/DWARF/Sketchbook"),
           2 * MB);
    h.file(QStringLiteral("Library/Developer/CoreSimulator/Caches/dyld/23A343/dyld_sim_shared_cache_arm64"), 3 * MB);
}

void packageCaches(TestHome& h)
{
    h.file(QStringLiteral(".npm/_cacache/content-v2/sha512/3f/a1/9c0e7b"), 3 * MB);
    // 64 << 10 is 65536 bytes and 16 << 10 is 16384, so the npm folder holds 80 KB on top of its 3
    // MB.
    h.file(QStringLiteral(".npm/_cacache/index-v5/1d/7e/44a0"), 64 << 10);
    h.file(QStringLiteral(".npm/_logs/2026-12-01T10_00_00_000Z-debug-0.log"), 16 << 10);
    h.file(QStringLiteral(".gradle/caches/modules-2/files-2.1/com.squareup.okhttp3/okhttp/4.12.0/okhttp-4.12.0.jar"),
           4 * MB);
    h.file(QStringLiteral(".gradle/caches/transforms-4/1c2d/transformed/classes.jar"), 2 * MB);
    h.file(QStringLiteral(".cargo/registry/cache/index.crates.io-6f17d22bba15001f/serde-1.0.210.crate"), 2 * MB);
    h.file(QStringLiteral(".cargo/registry/cache/index.crates.io-6f17d22bba15001f/tokio-1.40.0.crate"), 1 * MB);
    h.file(QStringLiteral("Library/Caches/Homebrew/downloads/9b1c--ffmpeg-7.1.arm64_sonoma.bottle.tar.gz"), 5 * MB);
}

/// Go marks what it downloaded read-only, files and folders alike; a second build of the sample
/// home has to open them up again first.
void goModules(TestHome& h)
{
    const QString mod = h.path(QStringLiteral("go/pkg/mod"));
    // Listing needs just read and execute access, which the read-only folders keep. On a first
    // build the folder does not exist and the loop has nothing to visit.
    QDirIterator open(mod, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The iterator reports what lies below the folder but not the folder itself, so that one is
    // handled here.
    QFile::setPermissions(mod, QFile::permissions(mod) | QFileDevice::WriteOwner);
    while (open.hasNext()) {
        const QString p = open.next();
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
    }

    const QString v = QStringLiteral("go/pkg/mod/cache/download/golang.org/x/text/@v/");
    h.file(v + QStringLiteral("v0.14.0.zip"), 2 * MB);
    h.file(v + QStringLiteral("v0.14.0.mod"), QByteArray("module golang.org/x/text\n"));
    // Left out of the read-only files below, so its content can still be changed, although its
    // folder takes no new entries.
    h.file(v + QStringLiteral("list"), QByteArray("v0.14.0\n"));
    h.file(QStringLiteral("go/pkg/mod/cache/download/sumdb/sum.golang.org/lookup/golang.org/x/text@v0.14.0"), 4096);
    h.file(QStringLiteral("go/pkg/mod/golang.org/x/text@v0.14.0/unicode/norm/tables15.0.0.go"), 1 * MB);

    // Read-only from the leaves up, the way the go command leaves them; the cache folder itself
    // stays writable, as go creates it.
    const QStringList readOnly = {
        v + QStringLiteral("v0.14.0.zip"),
        v + QStringLiteral("v0.14.0.mod"),
        QStringLiteral("go/pkg/mod/cache/download/sumdb/sum.golang.org/lookup/golang.org/x/text@v0.14.0"),
        QStringLiteral("go/pkg/mod/golang.org/x/text@v0.14.0/unicode/norm/tables15.0.0.go"),
    };
    // Permissions change after the last write, because a folder without its write bit accepts no
    // new files from an ordinary user.
    for (const QString& f : readOnly)
        QFile::setPermissions(h.path(f), kReadOnly);
    const QStringList readOnlyDirs = {
        v,
        QStringLiteral("go/pkg/mod/cache/download/sumdb/sum.golang.org/lookup/golang.org/x"),
        QStringLiteral("go/pkg/mod/golang.org/x/text@v0.14.0/unicode/norm"),
        QStringLiteral("go/pkg/mod/golang.org/x/text@v0.14.0/unicode"),
        QStringLiteral("go/pkg/mod/golang.org/x/text@v0.14.0"),
    };
    for (const QString& d : readOnlyDirs)
        QFile::setPermissions(h.path(d), kReadOnlyDir);
}

void deviceSupport(TestHome& h)
{
    // Within each platform a higher version is also a younger one, so sorting by version and by
    // age gives the same order. Some names start with a device model, others directly with the
    // version.
    const struct {
        const char* folder;
        int ageDays;
    } versions[] = {
        {"iOS DeviceSupport/16.4 (20E247)", 400},
        {"iOS DeviceSupport/17.0 (21A329)", 200},
        {"iOS DeviceSupport/17.0.1 (21A340)", 150},
        {"iOS DeviceSupport/iPhone15,2 18.1 (22B83)", 12},
        {"watchOS DeviceSupport/Watch6,1 9.6 (20U73)", 300},
        {"watchOS DeviceSupport/Watch6,1 10.1 (21S71)", 120},
    };
    for (const auto& v : versions) {
        const QString rel = QStringLiteral("Library/Developer/Xcode/") + QString::fromUtf8(v.folder);
        h.file(rel + QStringLiteral("/Symbols/System/Library/Caches/com.apple.dyld/dyld_shared_cache_arm64e"), 3 * MB);
        // Comes after the file is written, since creating an entry in the folder would set its
        // modification time back to now.
        h.setTimes(rel, kNow.addDays(-v.ageDays));
    }
}

void simulators(TestHome& h)
{
    const struct {
        const char* udid;
        const char* name;
        int ageDays;
    } devices[] = {
        {"5A1F0C3E-8B2D-4E6A-9F71-2C3D4E5F6A7B", "iPhone 15 Pro", 3},
        {"C0FFEE00-1234-4ABC-8DEF-0123456789AB", "iPad Air (5th generation)", 210},
    };
    const QString base = QStringLiteral("Library/Developer/CoreSimulator/Devices/");
    // A plain file next to the device folders, so a listing of Devices also contains an entry that
    // is no device.
    h.plist(base + QStringLiteral("device_set.plist"), {{QStringLiteral("Version"), 2}});
    for (const auto& d : devices) {
        const QString dir = base + QString::fromUtf8(d.udid);
        h.plist(dir + QStringLiteral("/device.plist"),
                {{QStringLiteral("UDID"), QString::fromUtf8(d.udid)}, {QStringLiteral("name"), QString::fromUtf8(d.name)}});
        h.file(dir + QStringLiteral("/data/Containers/Data/Application/app.sqlite"), 2 * MB);
        // The age is put on device.plist, not on the device's folder: 3 days for the iPhone and
        // 210 for the iPad.
        h.setTimes(dir + QStringLiteral("/device.plist"), kNow.addDays(-d.ageDays));
    }
}

} // namespace

// The builders write to separate paths, so their order does not matter. A second call on the same
// home works because goModules first makes its old tree writable.
void developerCaches(TestHome& h)
{
    buildProducts(h);
    packageCaches(h);
    goModules(h);
    deviceSupport(h);
    simulators(h);
}

} // namespace tidora::test
