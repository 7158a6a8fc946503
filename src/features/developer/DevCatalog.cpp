// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/DevCatalog.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "core/JsonText.h"
#include "core/Localization.h"
#include "platform/LinuxPlaces.h"
#include "platform/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace tidora::DevCatalog {

namespace {

// Builds the unmeasured catalogue of developer caches. Most entries stand for a whole folder,
// while those for device support and simulators carry a `pick` function that decides which
// children may be cleaned. items() then joins each entry with its Linux folder, if it has one.
// Which simulators are in use comes from simctl: the tool is found, run and its JSON parsed, and a
// failure on that path ends as "unknown", which turns the simulators into an entry for information
// only. The tool is waited for, so this belongs on a background thread.
const QString kXcode = QStringLiteral("com.apple.dt.Xcode");
const QString kSimulator = QStringLiteral("com.apple.iphonesimulator");
const QString kDevicesPath = QStringLiteral("~/Library/Developer/CoreSimulator/Devices");

// Drops the first character and puts the home folder in its place, so `display` must begin with a
// tilde: with home /home/user, "~/.npm/_cacache" becomes "/home/user/.npm/_cacache".
QString expand(const QString& display)
{
    return QDir::cleanPath(AppPaths::home() + display.mid(1));
}

// An entry for a whole folder: `pick` stays unset. `path` serves both as the text of the row and
// as the source of the real folder.
CatalogItem entry(QString name, const QString& path, Risk risk, QString consequence, QStringList quitFirst = {},
                  bool infoOnly = false)
{
    CatalogItem item;
    item.name = std::move(name);
    item.path = path;
    item.risk = risk;
    item.consequence = std::move(consequence);
    item.folders = {expand(path)};
    item.quitFirst = std::move(quitFirst);
    item.infoOnly = infoOnly;
    return item;
}

/// Visible subfolders (links to folders included), in listing order; nothing when unreadable.
QStringList subfolders(const QString& folder)
{
    QStringList result;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names)
        result << folder + QLatin1Char('/') + name;
    return result;
}

// Callers may leave the date source out; an empty one is replaced here so that the code below can
// call it without a test.
ModDate orDefault(const ModDate& modified)
{
    return modified ? modified : ModDate([](const QString& path) { return FS::modified(path); });
}

/// Element by element; a proper prefix is smaller, so the empty list is smallest of all.
bool versionLess(const QList<qint64>& a, const QList<qint64>& b)
{
    // {16, 4} comes before {16, 4, 1}, and both before {17}.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

bool allNumeric(QStringView part)
{
    // An empty part comes from a leading, trailing or doubled dot, so "17." is not taken for a
    // version.
    if (part.isEmpty())
        return false;
    for (const QChar c : part)
        if (!c.isNumber())
            return false;
    return true;
}

// The row's Linux folder joins its Mac one; the row shows whichever exist, both when both do.
CatalogItem onLinux(CatalogItem item, const LinuxPlaces& places)
{
    // The lookup uses the displayed Mac path as its key, so changing that text in the table also
    // changes which Linux folder is found.
    const auto linuxFolder = places.devFolder(item.path);
    if (!linuxFolder)
        return item;
    const bool mac = QFileInfo(item.folders.first()).isDir();
    // A Linux folder that does not exist yet is still listed among the folders, but the row keeps
    // showing the Mac path.
    if (!QFileInfo(*linuxFolder).isDir()) {
        item.folders << *linuxFolder;
        return item;
    }
    item.path = mac ? QString(item.path + QStringLiteral(" · ") + FS::tilde(*linuxFolder)) : FS::tilde(*linuxFolder);
    // The folder the row shows comes first: it is the one the info card reveals.
    if (mac)
        item.folders << *linuxFolder;
    else
        item.folders.prepend(*linuxFolder);
    return item;
}

// Declared ahead because items() calls it before its body appears. Both unnamed namespace blocks
// of a source file are one and the same namespace.
QList<CatalogItem> macItems();

} // namespace

// The Linux places are read once per call and shared by all entries. The order is that of the
// table in macItems(), not of size.
QList<CatalogItem> items()
{
    const LinuxPlaces places = LinuxPlaces::read(AppPaths::home());
    QList<CatalogItem> list = macItems();
    for (CatalogItem& item : list)
        item = onLinux(std::move(item), places);
    return list;
}

namespace {

// Gives 14 or 15 entries: twelve fixed ones, one for device support, and one or two for
// simulators, depending on whether the devices in use are known.
QList<CatalogItem> macItems()
{
    QList<CatalogItem> list;
    list << entry(QStringLiteral("Xcode DerivedData"), QStringLiteral("~/Library/Developer/Xcode/DerivedData"),
                  Risk::safe, L("다음 빌드가 처음 한 번 느려져요. 인덱싱도 다시 해요."), {kXcode});
    list << entry(L("Homebrew 다운로드 캐시"), QStringLiteral("~/Library/Caches/Homebrew"), Risk::safe,
                  L("패키지를 다시 설치할 때 새로 내려받아요."));
    list << entry(L("npm 캐시"), QStringLiteral("~/.npm/_cacache"), Risk::safe,
                  L("다음 install이 느려지고 네트워크를 다시 써요."));
    list << entry(L("Yarn 캐시"), QStringLiteral("~/Library/Caches/Yarn"), Risk::safe,
                  L("다음 install에서 패키지를 다시 내려받아요."));
    list << entry(L("pip 캐시"), QStringLiteral("~/Library/Caches/pip"), Risk::safe,
                  L("파이썬 패키지를 다시 설치할 때 새로 내려받아요."));
    list << entry(L("CocoaPods 캐시"), QStringLiteral("~/Library/Caches/CocoaPods"), Risk::safe,
                  L("pod install이 한 번 느려져요."));
    list << entry(L("Gradle 캐시"), QStringLiteral("~/.gradle/caches"), Risk::safe,
                  L("다음 빌드에서 의존성을 다시 내려받아요."));
    list << entry(L("Cargo 레지스트리 캐시"), QStringLiteral("~/.cargo/registry/cache"), Risk::safe,
                  L("다음 빌드에서 크레이트를 다시 내려받아요."));
    list << entry(L("Go 모듈 캐시"), QStringLiteral("~/go/pkg/mod/cache"), Risk::safe,
                  L("다음 빌드에서 모듈을 다시 내려받아요."));
    list << entry(L("시뮬레이터 캐시"), QStringLiteral("~/Library/Developer/CoreSimulator/Caches"), Risk::safe,
                  L("시뮬레이터를 처음 켤 때 조금 느려져요."), {kSimulator, kXcode});
    list << deviceSupport();
    // Runs simctl when it is found, so building the list can take as long as that tool is given.
    list << simulators();
    // Information only, as is the Docker entry below: it is shown with advice but cannot be
    // selected. The empty braces fill the quit list that stands before that flag.
    list << entry(QStringLiteral("Xcode Archives"), QStringLiteral("~/Library/Developer/Xcode/Archives"), Risk::danger,
                  L("앱스토어에 올린 빌드의 기록과 dSYM이에요. 옛 버전의 크래시를 해석할 때 필요해서, 어느 게 필요 "
                    "없는지는 직접 판단해야 해요. Xcode › Organizer에서 지울 수 있어요."),
                  {}, true);
    list << entry(L("Docker 데이터"), QStringLiteral("~/Library/Containers/com.docker.docker/Data"), Risk::danger,
                  L("이미지와 볼륨 안에 로컬 데이터베이스 같은 내 데이터가 들어 있을 수 있어요. Docker Desktop › "
                    "Troubleshoot 또는 docker system prune으로 정리하세요."),
                  {}, true);
    return list;
}

} // namespace

// In every folder of Xcode's directory whose name ends in DeviceSupport, the newest version and
// the recently changed ones stay and the rest is picked. The answer is one entry even when no such
// folder exists; it then has no folders and picks nothing.
QList<CatalogItem> deviceSupport(const ModDate& modified)
{
    const ModDate dateOf = orDefault(modified);
    const QString base = QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library/Developer/Xcode"));

    QStringList roots;
    for (const QString& folder : subfolders(base))
        if (folder.endsWith(QLatin1String("DeviceSupport")))
            roots << folder;

    // Holds full paths as subfolders() spells them, and `pick` compares whole strings, so a child
    // has to be passed in the same spelling. Cleaning `base` first keeps doubled slashes out.
    QSet<QString> picked;
    // Each root is judged alone, so every platform keeps its own newest version.
    for (const QString& root : roots) {
        const QStringList versions = subfolders(root);
        QString newest;
        QList<qint64> newestVersion;
        for (const QString& v : versions) {
            // Folders "16.4 (x)", "17.0.1 (x)" and "17.0 (x)" give {16, 4}, {17, 0, 1} and {17,
            // 0}, and the second stays the newest. A name without a version gives the empty list,
            // which cannot displace anything.
            const QList<qint64> numbers = osVersion(QFileInfo(v).fileName());
            // Strictly greater, so among equals the first met stays the newest.
            if (newest.isEmpty() || versionLess(newestVersion, numbers)) {
                newest = v;
                newestVersion = numbers;
            }
        }
        const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-unusedAfterSeconds);
        for (const QString& v : versions) {
            // The newest stays however old it is, and a folder whose name holds no version is left
            // alone too.
            if (v == newest || osVersion(QFileInfo(v).fileName()).isEmpty())
                continue;
            // A date that cannot be read could belong to a version in use: it is kept, not guessed old.
            const std::optional<QDateTime> changed = dateOf(v);
            if (changed && *changed < cutoff)
                picked.insert(v);
        }
    }

    CatalogItem item;
    item.name = L("기기 지원 파일 (옛 iOS 버전)");
    item.path = QStringLiteral("~/Library/Developer/Xcode/iOS DeviceSupport");
    item.risk = Risk::safe;
    item.consequence = L("옛 iOS 버전용이라 더는 안 써요. 최신 버전과 최근에 쓴 것은 남겨요. 그 버전 기기를 다시 "
                         "연결하면 Xcode가 다시 만들어요.");
    item.folders = roots;
    item.quitFirst = {kXcode};
    // The set is copied into the closure because measuring runs after this function has returned.
    // The choice is fixed here: a folder that appears later is not picked.
    item.pick = [picked](const QString& child) { return picked.contains(child); };
    return {item};
}

// The first word made only of numbers and dots decides: "iPhone14,2 17.0.1 (21A340)" gives {17, 0,
// 1}, since the comma rules out the first word. Later words are not looked at.
QList<qint64> osVersion(const QString& name)
{
    const QStringList pieces = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(QLatin1Char('.'), Qt::KeepEmptyParts);
        if (!std::all_of(parts.begin(), parts.end(), [](const QString& p) { return allNumeric(p); }))
            continue;
        QList<qint64> numbers;
        for (const QString& part : parts) {
            // Numeric is wider than decimal ("½", other scripts' digits): only plain digits convert.
            const bool ascii = std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            bool ok = false;
            const qint64 n = ascii ? part.toLongLong(&ok) : 0;
            // A part that does not convert, be it another script's digit or a number too large for
            // 64 bits, is left out and the others stay. The list can therefore be empty even
            // though a word matched.
            if (ok)
                numbers << n;
        }
        return numbers;
    }
    return {};
}

QList<CatalogItem> simulators()
{
    return simulators(liveSimulators());
}

// `live` has two kinds of nothing: no value means the devices in use are unknown, an empty set
// means the tool knows none. In the first case nothing may be cleaned; in the second a device
// folder can count as unusable.
QList<CatalogItem> simulators(std::optional<QSet<QString>> live, const ModDate& modified)
{
    const ModDate dateOf = orDefault(modified);
    const QString folder = expand(kDevicesPath);

    // A tool that lists no device while device folders exist is answering about some other device set
    // (or not really answering): taking it at its word would call every device unused.
    if (live && live->isEmpty()) {
        // Files and hidden entries are listed as well, so anything named like a device is enough
        // to doubt the empty answer.
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (std::any_of(names.begin(), names.end(), [](const QString& n) { return isUDID(n); }))
            live.reset();
    }

    // Capturing by reference is fine for this helper, which is used up before the function
    // returns. The pick functions it is given live on in the entries and so capture by value.
    auto make = [&](QString name, Risk risk, QString consequence, QStringList quitFirst, bool infoOnly,
                    CatalogItem::Pick pick) {
        CatalogItem item;
        item.name = std::move(name);
        item.path = kDevicesPath;
        item.risk = risk;
        item.consequence = std::move(consequence);
        item.folders = {folder};
        item.quitFirst = std::move(quitFirst);
        item.infoOnly = infoOnly;
        item.pick = std::move(pick);
        return item;
    };

    // Without a list of devices no folder can be called unused, so there is one entry for all of
    // them, for information only.
    if (!live) {
        return {make(L("시뮬레이터 기기"), Risk::danger,
                     L("시뮬레이터에 설치한 앱과 데이터가 들어 있어요. Xcode가 없어서 어느 기기를 쓰는지 확인할 수 "
                       "없어요."),
                     {}, true, [](const QString& child) { return isUDID(child); })};
    }

    const QSet<QString> set = *live;
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-unusedAfterSeconds);
    auto unusable = [set, cutoff, dateOf](const QString& child) {
        const QString name = QFileInfo(child).fileName();
        // Other things in the folder are not devices and stay. The name is compared with simctl's
        // identifiers letter for letter.
        if (!isUDID(name) || set.contains(name))
            return false;
        // Unreadable counts as just changed, so the device is left alone.
        const QDateTime changed =
            dateOf(child + QStringLiteral("/device.plist")).value_or(QDateTime::currentDateTimeUtc());
        return changed < cutoff;
    };
    // No date is asked here. A device unknown to the tool but changed after the cutoff fits
    // neither function and appears in neither entry.
    auto inUse = [set](const QString& child) { return set.contains(QFileInfo(child).fileName()); };
    // The number in the second name counts the devices the tool reported, not the folders found on
    // disk.
    return {make(L("쓸 수 없는 시뮬레이터"), Risk::safe,
                 L("iOS 버전이 지워졌거나 Xcode가 더는 모르는 기기예요. 켤 수 없으니 지워도 돼요."),
                 {kSimulator, kXcode}, false, unusable),
            make(L("쓰고 있는 시뮬레이터 %1$@대", Count(set.size())), Risk::danger,
                 L("시뮬레이터에 설치한 앱과 로그인·데이터가 들어 있어요. 안 쓰는 기기는 Xcode › Devices and "
                   "Simulators에서 지우세요."),
                 {}, true, inUse)};
}

// Accepts a path or a bare name: without a slash lastIndexOf() gives -1 and the whole text is
// used. The test is one of shape, 36 characters with four hyphens as in 8-4-4-4-12; the characters
// themselves are not checked.
bool isUDID(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.count(QLatin1Char('-')) != 4)
        return false;
    // Characters as the reader sees them (grapheme clusters), not UTF-16 units.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int count = 0;
    // Each boundary found closes one character. Counting stops at 37, which is enough to rule a
    // longer name out.
    while (finder.toNextBoundary() != -1 && count <= 36)
        ++count;
    return count == 36;
}

// A missing tool and a tool without a usable answer give the same empty result, and simulators()
// treats both as unknown.
std::optional<QSet<QString>> liveSimulators()
{
    const std::optional<QString> tool = simulatorTool();
    if (!tool)
        return std::nullopt;
    return runSimulatorTool(*tool);
}

// Tries the developer folder the link names, then the given Xcode folder, then the search path,
// and returns the first executable file.
std::optional<QString> simulatorTool(const QString& selectLink, const QString& xcodeDeveloper)
{
    QStringList candidates;
    // The link's own text, as xcode-select wrote it; not resolved any further.
    const QByteArray link = QFile::encodeName(selectLink);
    char target[PATH_MAX];
    // readlink() adds no terminating zero, so the text is cut by the returned length. The result
    // is -1 when the path is no link or does not exist, and that candidate is then left out.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n > 0)
        candidates << QFile::decodeName(QByteArray(target, int(n))) + QStringLiteral("/usr/bin/simctl");
    candidates << xcodeDeveloper + QStringLiteral("/usr/bin/simctl");
    for (const QString& tool : candidates) {
        const QFileInfo info(tool);
        if (info.isFile() && info.isExecutable())
            return tool;
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("simctl"));
    if (!onPath.isEmpty())
        return onPath;
    return std::nullopt;
}

std::optional<QSet<QString>> runSimulatorTool(const QString& tool, int timeoutMs)
{
    const auto out = ToolRunner::output(tool, {QStringLiteral("list"), QStringLiteral("devices"), QStringLiteral("-j")},
                                        std::chrono::milliseconds(timeoutMs));
    if (!out)
        return std::nullopt;
    return parseDevices(*out);
}

// Expects {"devices": {runtime: [{"udid": ..., "isAvailable": ...}]}} and returns the identifiers
// of the available devices. Any error gives up the whole answer: with half a list, devices that
// were merely not read would look unused.
std::optional<QSet<QString>> parseDevices(const QByteArray& json)
{
    namespace od = JsonText::od;
    // simdjson reads some bytes beyond the end of its input, so the text is copied into a padded
    // buffer. Buffer and parser are declared before the document because it refers to both and
    // must go first.
    JsonText::PaddedText text;
    if (!text.assign(json.constData(), std::size_t(json.size())))
        return std::nullopt;
    od::parser parser;
    od::document doc;
    od::object root;
    // Each get() returns an error code, and anything but zero means failure.
    if (parser.iterate(text.view()).get(doc) || doc.get_object().get(root))
        return std::nullopt;
    JsonText::Skipper skipper;
    std::optional<QSet<QString>> live;
    std::string_view name;
    od::value value;
    od::json_type type;
    for (auto item : root) {
        if (!JsonText::member(item, name, value, type))
            return std::nullopt;
        // Members of no interest still go through the skipper, so that broken JSON inside them is
        // noticed too.
        if (name != "devices") {
            if (!skipper.discard(value, type))
                return std::nullopt;
            continue;
        }
        od::object byRuntime;
        if (type != od::json_type::object || value.get_object().get(byRuntime))
            return std::nullopt;
        // From here on the result is a set, even if no device follows. Should "devices" appear
        // twice, the later one replaces the earlier.
        live.emplace();
        // The runtime's name is not used: the devices of all runtimes end up in one set.
        for (auto runtime : byRuntime) {
            od::array list;
            if (!JsonText::member(runtime, name, value, type) || type != od::json_type::array ||
                value.get_array().get(list))
                return std::nullopt;
            for (auto element : list) {
                od::value device;
                od::object fields;
                if (element.get(device) || device.get_object().get(fields))
                    return std::nullopt;
                // Only an explicit false rules a device out.
                bool available = true;
                std::optional<QString> udid;
                for (auto field : fields) {
                    if (!JsonText::member(field, name, value, type))
                        return std::nullopt;
                    // An `isAvailable` that is not a boolean falls through to the skipper, and the
                    // device still counts as available.
                    if (name == "isAvailable" && type == od::json_type::boolean) {
                        if (value.get_bool().get(available))
                            return std::nullopt;
                    } else if (name == "udid" && type == od::json_type::string) {
                        std::string_view id;
                        if (!JsonText::text(value, id))
                            return std::nullopt;
                        // Copied at once, because `id` is only a view of text owned by the
                        // parser's side.
                        udid = QString::fromUtf8(id.data(), qsizetype(id.size()));
                    } else if (!skipper.discard(value, type)) {
                        return std::nullopt;
                    }
                }
                // Decided after the last field, as the fields may come in any order. {"udid": "A"}
                // is added, the same with "isAvailable": false is not, and a device without an
                // identifier is passed over.
                if (available && udid)
                    live->insert(*udid);
            }
        }
    }
    // Nothing may follow the object.
    const char* rest = nullptr;
    // The end of the document shows as an out-of-bounds error, so here a successful get() is the
    // bad case: it found more text.
    if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    // Still without a value when the object had no "devices" member, which callers read as unknown
    // and not as "no devices".
    return live;
}

} // namespace tidora::DevCatalog
