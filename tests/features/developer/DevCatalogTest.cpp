// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/DevCatalog.h"

#include "core/FS.h"
#include "core/Localization.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::TestHome;

namespace {

const QDateTime kNow = QDateTime::currentDateTime();
const QString kXcode = QStringLiteral("Library/Developer/Xcode/");
const QString kDevices = QStringLiteral("Library/Developer/CoreSimulator/Devices/");

QString udid(char c)
{
    // 8-4-4-4-12, the shape the simulator gives its devices.
    const QString hex(32, QLatin1Char(c));
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20);
}

/// The children of the entry's folders that its pick accepts, home-relative, in listing order.
QStringList picks(const CatalogItem& item, const TestHome& h)
{
    QStringList out;
    for (const QString& folder : item.folders) {
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                         QDir::Name);
        for (const QString& name : names) {
            const QString child = folder + '/' + name;
            if (!item.pick || item.pick(child))
                out << child.mid(h.root().size() + 1);
        }
    }
    out.sort();
    return out;
}

/// Points the fake simulator tool at `json` (exit status `exitCode`) while it lives.
struct FakeSimctl {
    FakeSimctl(TestHome& h, const QByteArray& json, int exitCode = 0)
    {
        const QString out = h.file(QStringLiteral("simctl-out.json"), json);
        qputenv("TIDORA_FAKE_SIMCTL_OUT", QFile::encodeName(out));
        qputenv("TIDORA_FAKE_SIMCTL_EXIT", QByteArray::number(exitCode));
    }
    ~FakeSimctl()
    {
        qunsetenv("TIDORA_FAKE_SIMCTL_OUT");
        qunsetenv("TIDORA_FAKE_SIMCTL_EXIT");
        qunsetenv("TIDORA_FAKE_SIMCTL_HANG");
    }
    tidora::test::FakeTools tools;
};

QString fakeTool()
{
    return QStringLiteral(TIDORA_FAKE_BIN "/simctl");
}

} // namespace

TEST(DevCatalog, VersionNumbersOfFolderNames)
{
    const struct {
        const char* name;
        QList<qint64> version;
    } cases[] = {
        {"17.0 (21A329)", {17, 0}},
        {"iPhone15,2 17.0.1 (21A340)", {17, 0, 1}},
        {"16.4", {16, 4}},
        {"watchOS  10.2 (21S364)", {10, 2}}, // runs of spaces leave no empty piece
        {"17..0", {}},                       // an empty part disqualifies the piece
        {".17", {}},
        {"17.", {}},
        {"Latest", {}},
        {"", {}},
        {"17.0 18.1", {17, 0}},                 // the first qualifying piece wins
        {"99999999999999999999.1", {1}},        // too large for 64 bits: left out, the rest stays
        {"\u0661\u0667.3", {3}},                // numeric in another script, but no plain digits
        {"17.0-beta 16.1", {16, 1}},            // "17.0-beta" has a part that is not numeric
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevCatalog::osVersion(QString::fromUtf8(c.name)), c.version) << c.name;
}

TEST(DevCatalog, UDIDShapeIsLengthAndDashCountOnly)
{
    const struct {
        QString name;
        bool shape;
    } cases[] = {
        {udid('A'), true},
        {QStringLiteral("/some/folder/") + udid('b'), true},
        {QStringLiteral("----") + QString(32, 'z'), true}, // no other property matters
        {udid('A').left(35), false},
        {udid('A') + 'F', false},
        {QString(36, 'A'), false},
        {QStringLiteral("-----") + QString(31, 'z'), false},
        {QStringLiteral("----") + QString(31, 'z') + QStringLiteral("e\u0301"), true}, // 36 characters, 37 units
        {QStringLiteral("device_set.plist"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevCatalog::isUDID(c.name), c.shape) << c.name.toStdString();
}

TEST(DevCatalog, DeviceSupportKeepsTheNewestAndTheRecentOfEachRoot)
{
    struct Version {
        const char* root;
        const char* name;
        int ageDays; // -1: the date cannot be read
    };
    const struct {
        const char* what;
        std::vector<Version> versions;
        QStringList picked;
    } cases[] = {
        {"a single version is the newest", {{"iOS DeviceSupport", "16.4 (20E247)", 400}}, {}},
        {"all old: only the newest stays",
         {{"iOS DeviceSupport", "16.4 (20E247)", 100},
          {"iOS DeviceSupport", "17.0.1 (21A340)", 100},
          {"iOS DeviceSupport", "17.0 (21A329)", 100}},
         {"iOS DeviceSupport/16.4 (20E247)", "iOS DeviceSupport/17.0 (21A329)"}},
        {"89 days is recent, 91 is old",
         {{"iOS DeviceSupport", "15.0", 89}, {"iOS DeviceSupport", "15.1", 91}, {"iOS DeviceSupport", "18.0", 91}},
         {"iOS DeviceSupport/15.1"}},
        {"newest by version, not by date",
         {{"iOS DeviceSupport", "18.0", 300}, {"iOS DeviceSupport", "17.0", 1}},
         {}},
        {"a name without numbers is never picked",
         {{"iOS DeviceSupport", "Latest", 500}, {"iOS DeviceSupport", "17.0", 500}},
         {}},
        {"each root keeps its own newest",
         {{"iOS DeviceSupport", "17.0", 200},
          {"iOS DeviceSupport", "16.0", 200},
          {"watchOS DeviceSupport", "10.0", 200},
          {"watchOS DeviceSupport", "9.0", 200}},
         {"iOS DeviceSupport/16.0", "watchOS DeviceSupport/9.0"}},
        {"an unreadable date is not taken for old",
         {{"iOS DeviceSupport", "16.0", -1}, {"iOS DeviceSupport", "17.0", 200}},
         {}},
        {"hidden roots and roots without the suffix are not roots",
         {{".iOS DeviceSupport", "16.0", 200},
          {".iOS DeviceSupport", "17.0", 200},
          {"DeviceSupportOld", "16.0", 200},
          {"DeviceSupportOld", "17.0", 200}},
         {}},
    };
    for (const auto& c : cases) {
        TestHome h;
        QSet<QString> unreadable;
        for (const Version& v : c.versions) {
            const QString rel = kXcode + QString::fromUtf8(v.root) + '/' + QString::fromUtf8(v.name);
            h.file(rel + QStringLiteral("/Symbols/dyld"), 4096);
            if (v.ageDays < 0)
                unreadable.insert(h.path(rel));
            else
                h.setTimes(rel, kNow.addDays(-v.ageDays));
        }
        const auto items = DevCatalog::deviceSupport([&](const QString& path) -> std::optional<QDateTime> {
            if (unreadable.contains(path))
                return std::nullopt;
            return FS::modified(path);
        });
        ASSERT_EQ(items.size(), 1) << c.what;
        QStringList expected;
        for (const QString& p : c.picked)
            expected << kXcode + p;
        expected.sort();
        EXPECT_EQ(picks(items[0], h), expected) << c.what;
    }
}

TEST(DevCatalog, DeviceSupportEntryWithoutXcodeHasNoFolders)
{
    TestHome h;
    h.file(kXcode + QStringLiteral("iOS DeviceSupport"), 10); // a file, not a folder
    const CatalogItem item = DevCatalog::deviceSupport().at(0);
    EXPECT_TRUE(item.folders.isEmpty());
    EXPECT_EQ(item.path, QStringLiteral("~/Library/Developer/Xcode/iOS DeviceSupport"));
    EXPECT_EQ(item.risk, Risk::safe);
    EXPECT_EQ(item.quitFirst, QStringList{QStringLiteral("com.apple.dt.Xcode")});
}

TEST(DevCatalog, SimulatorEntriesFollowTheLiveSet)
{
    struct Device {
        char id;
        int ageDays; // -1: no device.plist
    };
    const std::vector<Device> devices = {{'a', 200}, {'b', 200}, {'c', 10}, {'d', -1}, {'e', 200}};
    const struct {
        const char* what;
        std::optional<QSet<QString>> live;
        std::vector<Device> devices;
        // Names and picks (device letters) of the entries, in order; risk 1 or 3.
        std::vector<std::tuple<QString, int, bool, QString>> entries;
    } cases[] = {
        {"no answer: one entry for every device, information only",
         std::nullopt,
         devices,
         {{QStringLiteral("시뮬레이터 기기"), 3, true, QStringLiteral("abcde")}}},
        {"live a: old, not live devices are unusable",
         QSet<QString>{udid('a')},
         devices,
         {{QStringLiteral("쓸 수 없는 시뮬레이터"), 1, false, QStringLiteral("be")},
          {QStringLiteral("쓰고 있는 시뮬레이터 1대"), 3, true, QStringLiteral("a")}}},
        {"a live set naming unknown devices leaves the folders to the unusable rule",
         QSet<QString>{udid('a'), udid('f')},
         devices,
         {{QStringLiteral("쓸 수 없는 시뮬레이터"), 1, false, QStringLiteral("be")},
          {QStringLiteral("쓰고 있는 시뮬레이터 2대"), 3, true, QStringLiteral("a")}}},
        {"an empty answer while devices exist is no answer",
         QSet<QString>{},
         devices,
         {{QStringLiteral("시뮬레이터 기기"), 3, true, QStringLiteral("abcde")}}},
        {"an empty answer without devices is taken as it is",
         QSet<QString>{},
         {},
         {{QStringLiteral("쓸 수 없는 시뮬레이터"), 1, false, QString()},
          {QStringLiteral("쓰고 있는 시뮬레이터 0대"), 3, true, QString()}}},
    };
    for (const auto& c : cases) {
        TestHome h;
        h.file(kDevices + QStringLiteral("device_set.plist"), 100);
        h.file(kDevices + QStringLiteral("not-a-device/device.plist"), 100);
        for (const Device& d : c.devices) {
            h.file(kDevices + udid(d.id) + QStringLiteral("/data/app.db"), 4096);
            if (d.ageDays >= 0) {
                h.file(kDevices + udid(d.id) + QStringLiteral("/device.plist"), 300);
                h.setTimes(kDevices + udid(d.id) + QStringLiteral("/device.plist"), kNow.addDays(-d.ageDays));
            }
        }
        const auto items = DevCatalog::simulators(c.live);
        ASSERT_EQ(items.size(), qsizetype(c.entries.size())) << c.what;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const auto& [name, risk, infoOnly, letters] = c.entries[i];
            const CatalogItem& item = items[qsizetype(i)];
            EXPECT_EQ(item.name, name) << c.what;
            EXPECT_EQ(Risks::number(item.risk), risk) << c.what;
            EXPECT_EQ(item.infoOnly, infoOnly) << c.what;
            EXPECT_EQ(item.folders, QStringList{h.path(kDevices.chopped(1))}) << c.what;
            QStringList expected;
            for (QChar l : letters)
                expected << kDevices + udid(l.toLatin1());
            EXPECT_EQ(picks(item, h), expected) << c.what << " / " << name.toStdString();
        }
    }
}

TEST(DevCatalog, SimulatorEntriesShareThePathButNotTheIdentifier)
{
    TestHome h;
    const auto items = DevCatalog::simulators(QSet<QString>{udid('a')});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].path, items[1].path);
    EXPECT_EQ(items[0].id(), QStringLiteral("~/Library/Developer/CoreSimulator/Devices#1"));
    EXPECT_EQ(items[1].id(), QStringLiteral("~/Library/Developer/CoreSimulator/Devices#3"));
    EXPECT_EQ(items[0].quitFirst,
              (QStringList{QStringLiteral("com.apple.iphonesimulator"), QStringLiteral("com.apple.dt.Xcode")}));
    EXPECT_TRUE(items[1].quitFirst.isEmpty());
}

TEST(DevCatalog, DeviceListings)
{
    const struct {
        const char* what;
        const char* json;
        std::optional<QStringList> live;
    } cases[] = {
        {"two runtimes",
         R"({"devices":{"rt.iOS-17":[{"udid":"A","isAvailable":true},{"udid":"B"}],"rt.iOS-16":[{"udid":"C"}]}})",
         QStringList{"A", "B", "C"}},
        {"only an explicit false rules out",
         R"({"devices":{"r":[{"udid":"A","isAvailable":false},{"udid":"B","isAvailable":"NO"},{"udid":"C","isAvailable":0}]}})",
         QStringList{"B", "C"}},
        {"udids that are not texts are skipped", R"({"devices":{"r":[{"udid":7},{"name":"x"},{"udid":"D"}]}})",
         QStringList{"D"}},
        {"no devices is an answer", R"({"devices":{}})", QStringList{}},
        {"other keys are ignored", R"({"devices":{"r":[]},"runtimes":5})", QStringList{}},
        {"devices missing", R"({"runtimes":{}})", std::nullopt},
        {"devices not a map", R"({"devices":[]})", std::nullopt},
        {"a runtime that is not a list", R"({"devices":{"r":{"udid":"A"}}})", std::nullopt},
        {"a device that is not an object", R"({"devices":{"r":["A"]}})", std::nullopt},
        {"not an object", R"([1,2])", std::nullopt},
        {"not JSON", "xcrun: error: unable to find utility", std::nullopt},
        {"empty", "", std::nullopt},
        {"text after the object", R"({"devices":{}} {"devices":{}})", std::nullopt},
        {"a malformed value passed over", R"({"devices":{"r":[{"udid":"A","state":[1,}]}})", std::nullopt},
        {"a string with escapes", R"({"devices":{"r":[{"udid":"A\u0042"}]}})", QStringList{"AB"}},
    };
    for (const auto& c : cases) {
        const auto live = DevCatalog::parseDevices(QByteArray(c.json));
        ASSERT_EQ(live.has_value(), c.live.has_value()) << c.what;
        if (live) {
            EXPECT_EQ(*live, QSet<QString>(c.live->begin(), c.live->end())) << c.what;
        }
    }
}

TEST(DevCatalog, SimulatorToolRunsAsAnArgumentListWithALimit)
{
    TestHome h;
    {
        FakeSimctl fake(h, R"({"devices":{"r":[{"udid":"A"},{"udid":"B","isAvailable":false}]}})");
        EXPECT_EQ(DevCatalog::runSimulatorTool(fakeTool()), (QSet<QString>{QStringLiteral("A")}));
    }
    {
        FakeSimctl fake(h, R"({"devices":{"r":[{"udid":"A"}]}})", 1);
        EXPECT_FALSE(DevCatalog::runSimulatorTool(fakeTool())) << "a failing tool gives no answer";
    }
    {
        FakeSimctl fake(h, "garbage");
        EXPECT_FALSE(DevCatalog::runSimulatorTool(fakeTool()));
    }
    {
        FakeSimctl fake(h, "{}");
        // The stand-in never ends by itself: without the limit this would not return.
        qputenv("TIDORA_FAKE_SIMCTL_HANG", "1");
        EXPECT_FALSE(DevCatalog::runSimulatorTool(fakeTool(), 300)) << "a hanging tool counts as failed";
    }
    EXPECT_FALSE(DevCatalog::runSimulatorTool(h.path(QStringLiteral("no-such-tool"))));
}

TEST(DevCatalog, SimulatorToolIsFoundBelowTheSelectedFolderThenXcodeThenPath)
{
    TestHome h;
    auto tool = [&h](const QString& developer) {
        const QString p = h.file(developer + QStringLiteral("/usr/bin/simctl"), QByteArray("#!/bin/sh\n"));
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::ExeOwner);
        return p;
    };
    h.dir(QStringLiteral("Selected/Developer"));
    const QString selected = h.path(QStringLiteral("Selected/Developer"));
    const QString xcode = h.path(QStringLiteral("Xcode.app/Contents/Developer"));
    const QString link = h.symlink(QStringLiteral("xcode_select_link"), selected);
    const QString broken = h.path(QStringLiteral("no-link"));
    h.file(QStringLiteral("Plain/Developer/usr/bin/simctl"), QByteArray("not executable"));
    const QString plain = h.path(QStringLiteral("Plain/Developer"));

    // Nothing on PATH unless a case says so.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(h.dir(QStringLiteral("empty-bin"))));
    EXPECT_FALSE(DevCatalog::simulatorTool(broken, xcode));
    EXPECT_FALSE(DevCatalog::simulatorTool(broken, plain)) << "a tool that cannot run is not a tool";

    const QString xcodeTool = tool(QStringLiteral("Xcode.app/Contents/Developer"));
    EXPECT_EQ(DevCatalog::simulatorTool(link, xcode), xcodeTool) << "the selected folder has no tool";
    const QString selectedTool = tool(QStringLiteral("Selected/Developer"));
    EXPECT_EQ(DevCatalog::simulatorTool(link, xcode), selectedTool);
    qputenv("PATH", oldPath);

    {
        tidora::test::FakeTools onPath;
        EXPECT_EQ(DevCatalog::simulatorTool(broken, plain), fakeTool());
    }
}

TEST(DevCatalog, CatalogueWithoutDeveloperTools)
{
    TestHome h;
    tidora::test::FakeTools tools; // the fake tool fails without an answer to give
    const QList<CatalogItem> items = DevCatalog::items();
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items.first().name, QStringLiteral("Xcode DerivedData"));
    EXPECT_EQ(items[10].name, QStringLiteral("기기 지원 파일 (옛 iOS 버전)"));
    EXPECT_TRUE(items[10].folders.isEmpty());
    EXPECT_EQ(items[11].name, QStringLiteral("시뮬레이터 기기"));
    EXPECT_EQ(items[12].name, QStringLiteral("Xcode Archives"));
    EXPECT_EQ(items.last().id(), QStringLiteral("~/Library/Containers/com.docker.docker/Data#3"));
    QSet<QString> ids;
    for (const CatalogItem& item : items) {
        ids.insert(item.id());
        EXPECT_EQ(item.size, 0);
        EXPECT_FALSE(item.selected);
        EXPECT_TRUE(item.targets.isEmpty());
        EXPECT_TRUE(item.path.startsWith(QStringLiteral("~/"))) << item.path.toStdString();
        // Fixed rows name exactly their own folder below this home.
        if (item.folders.size() == 1) {
            EXPECT_EQ(item.folders[0], h.path(item.path.mid(2))) << item.path.toStdString();
        }
    }
    EXPECT_EQ(ids.size(), 14);
    EXPECT_EQ(items[12].infoOnly && items[13].infoOnly && items[11].infoOnly, true);
}

// The rows whose tools keep their caches elsewhere on Linux cover both places and show the ones that
// exist; no row is added.
TEST(DevCatalog, RowsShowTheirLinuxPlaces)
{
    TestHome h;
    tidora::test::FakeTools tools;
    h.file(QStringLiteral(".cache/pip/http/a"), 4096);
    h.file(QStringLiteral(".cache/go-build/00/a"), 4096);
    h.file(QStringLiteral("go/pkg/mod/cache/download/a"), 4096);
    h.file(QStringLiteral("Library/Caches/Yarn/v6/a"), 4096);
    h.file(QStringLiteral(".cache/yarn/v6/a"), 4096);
    h.file(QStringLiteral(".local/share/docker/overlay2/a"), 4096);
    const QList<CatalogItem> items = DevCatalog::items();
    ASSERT_EQ(items.size(), 14);
    QHash<QString, CatalogItem> byName;
    for (const CatalogItem& item : items)
        byName.insert(item.name, item);
    const struct {
        QString name;
        QString path;
        QStringList folders;
    } rows[] = {
        // The folder shown comes first: the one the info card reveals.
        {L("pip 캐시"), "~/.cache/pip", {h.path(".cache/pip"), h.path("Library/Caches/pip")}},
        {L("Yarn 캐시"),
         "~/Library/Caches/Yarn · ~/.cache/yarn",
         {h.path("Library/Caches/Yarn"), h.path(".cache/yarn")}},
        {L("Go 모듈 캐시"),
         "~/go/pkg/mod/cache · ~/.cache/go-build",
         {h.path("go/pkg/mod/cache"), h.path(".cache/go-build")}},
        {L("Homebrew 다운로드 캐시"),
         "~/Library/Caches/Homebrew",
         {h.path("Library/Caches/Homebrew"), h.path(".cache/Homebrew")}},
        {L("Docker 데이터"),
         "~/.local/share/docker",
         {h.path(".local/share/docker"), h.path("Library/Containers/com.docker.docker/Data")}},
        {L("npm 캐시"), "~/.npm/_cacache", {h.path(".npm/_cacache")}},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(byName.contains(r.name)) << r.name.toStdString();
        EXPECT_EQ(byName[r.name].path, r.path) << r.name.toStdString();
        EXPECT_EQ(byName[r.name].folders, r.folders) << r.name.toStdString();
    }
    EXPECT_TRUE(byName[L("Docker 데이터")].infoOnly);
}

TEST(DevCatalog, CatalogueWithSimulatorsHasBothDeviceEntries)
{
    TestHome h;
    h.file(kDevices + udid('a') + QStringLiteral("/device.plist"), 100);
    FakeSimctl fake(h, QStringLiteral(R"({"devices":{"r":[{"udid":"%1"}]}})").arg(udid('a')).toUtf8());
    const QList<CatalogItem> items = DevCatalog::items();
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items[11].name, QStringLiteral("쓸 수 없는 시뮬레이터"));
    EXPECT_EQ(items[12].name, QStringLiteral("쓰고 있는 시뮬레이터 1대"));
    EXPECT_EQ(items[13].name, QStringLiteral("Xcode Archives"));
}
