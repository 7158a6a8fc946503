// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeftoversFixture.h"

#include "features/leftovers/OrphanStore.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;
using test::TestHome;
using test::KiB;

namespace {

// A folder `rel` of the Library holding one file of `bytes`.
void folder(TestHome& h, const QString& rel, qint64 bytes = 4 * KiB)
{
    h.file(QStringLiteral("Library/") + rel + QStringLiteral("/data"), bytes);
}

// For entries that are themselves files, such as a preferences list; folder() would make a
// directory of that name.
void writeFile(TestHome& h, const QString& rel, qint64 bytes = 4 * KiB)
{
    h.file(QStringLiteral("Library/") + rel, bytes);
}

// The metadata list names the application that made the container. It adds a little to the 8 KiB,
// which matters when sizes decide the order.
void containerOf(TestHome& h, const QString& rel, const QString& creator)
{
    folder(h, rel, 8 * KiB);
    h.plist(QStringLiteral("Library/") + rel + QStringLiteral("/.com.apple.containermanagerd.metadata.plist"),
            {{QStringLiteral("MCMMetadataCreator"), creator}});
}

void agent(TestHome& h, const QString& name, const QVariantMap& content)
{
    h.plist(QStringLiteral("Library/LaunchAgents/") + name, content);
}

// The empty default for offline means that the question was answered with no applications, unlike
// std::nullopt, which stands for no answer. Paths in the summaries are relative to the Library.
QStringList collect(TestHome& h, const QSet<QString>& installed = {}, const QSet<QString>& offline = {})
{
    const auto places = test::placesOf(h, offline);
    return test::summaries(OrphanStore::collect(installed, places), places.library);
}

} // namespace

TEST(OrphanCollect, CandidatesAndTheirTests)
{
    const QString trash = QStringLiteral("/.local/share/Trash/files/Foo.app");
    // Each row builds a home and says what the other sources know: installed ids, registered
    // extensions, Spotlight hits and ids on volumes that are away. The expected order counts:
    // orphans with files come before those with data only.
    const struct {
        const char* what;
        std::function<void(TestHome&)> build;
        QSet<QString> installed;
        QStringList extensions;
        QStringList spotlight;
        QSet<QString> offline;
        QStringList expected;
    } cases[] = {
        {"window state proves that it ran",
         [](TestHome& h) {
             // The larger cache is listed before the 4 KiB window state, so the order follows size
             // and not the kind that gave the proof.
             folder(h, QStringLiteral("Caches/com.foo.bar"), 16 * KiB);
             folder(h, QStringLiteral("Saved Application State/com.foo.bar.savedState"));
         },
         {},
         {},
         {},
         {},
         {"com.foo.bar: files=[Caches/com.foo.bar, Saved Application State/com.foo.bar.savedState] kept=[] selected"}},
        {"a cache and preferences prove nothing",
         [](TestHome& h) {
             // Same cache as above but no window state, so no candidate arises from it.
             folder(h, QStringLiteral("Caches/com.foo.bar"));
             writeFile(h, QStringLiteral("Preferences/com.foo.bar.plist"));
         },
         {},
         {},
         {},
         {},
         {}},
        {"a container alone is data, after every orphan with files",
         [](TestHome& h) {
             // At 64 KiB this is far larger than the other orphan's 4 KiB and still comes second,
             // and it is not selected: having files to clean outranks size.
             folder(h, QStringLiteral("Containers/com.foo.bar"), 64 * KiB);
             folder(h, QStringLiteral("Saved Application State/com.baz.qux.savedState"));
         },
         {},
         {},
         {},
         {},
         {"com.baz.qux: files=[Saved Application State/com.baz.qux.savedState] kept=[] selected",
          "com.foo.bar: files=[] kept=[Containers/com.foo.bar]"}},
        {"web storage, its cookies and web data under one name, largest first",
         [](TestHome& h) {
             folder(h, QStringLiteral("HTTPStorages/com.foo.bar"), 8 * KiB);
             // The cookies are a file whose suffix has to come off before the id matches the two
             // folders. Sizes of 12, 8 and 4 KiB give the expected order.
             writeFile(h, QStringLiteral("HTTPStorages/com.foo.bar.binarycookies"), 4 * KiB);
             folder(h, QStringLiteral("WebKit/com.foo.bar"), 12 * KiB);
         },
         {},
         {},
         {},
         {},
         {"com.foo.bar: files=[WebKit/com.foo.bar, HTTPStorages/com.foo.bar, HTTPStorages/com.foo.bar.binarycookies] "
          "kept=[] selected"}},
        {"names that are no bundle identifiers; case folded",
         [](TestHome& h) {
             // Refused are an unknown first part (zz, Foo), only two parts, a line break and an
             // empty part. COM.Foo.Bar passes: its id is folded to lower case while the path keeps
             // the spelling on disk.
             for (const char* n : {"Foo.plist.savedState", "com.foo.savedState", "zz.foo.bar.savedState",
                                   "COM.Foo.Bar.savedState", "com.foo.bar\n.savedState", "com..bar.savedState"})
                 folder(h, QStringLiteral("Saved Application State/") + QString::fromUtf8(n));
         },
         {},
         {},
         {},
         {},
         {"com.foo.bar: files=[Saved Application State/COM.Foo.Bar.savedState] kept=[] selected"}},
        {"vendors that are never leftovers",
         [](TestHome& h) {
             // Each gets window state, which would prove any other id, so only the vendor rule
             // keeps these out.
             for (const char* n : {"com.apple.Safari", "com.adobe.acrobat.x", "org.cups.printer",
                                   "com.microsoft.autoupdate2", "com.google.keystone.agent"})
                 folder(h, QStringLiteral("Saved Application State/") + QString::fromUtf8(n) +
                               QStringLiteral(".savedState"));
         },
         {},
         {},
         {},
         {},
         {}},
        {"companions and shared containers of an installed application's vendor",
         [](TestHome& h) {
             // With com.foo.app installed, the .agent id is kept as an extension of it, and the
             // group container because it shares the vendor part com.foo.
             folder(h, QStringLiteral("Saved Application State/com.foo.app.agent.savedState"));
             folder(h, QStringLiteral("Saved Application State/com.foo.app.savedState"));
             folder(h, QStringLiteral("Group Containers/ABCDE12345.com.foo.shared"));
         },
         {"com.foo.app"},
         {},
         {},
         {},
         {}},
        {"group containers: two parts are too few, three make a candidate",
         [](TestHome& h) {
             // The leading group. or ABCDE12345. is taken off before the parts are counted:
             // com.foo leaves two, com.foo.bar three. The sizes are equal, and the expected order
             // is that of the folder names, not of the ids.
             folder(h, QStringLiteral("Group Containers/group.com.foo"));
             folder(h, QStringLiteral("Group Containers/group.com.foo.bar"));
             folder(h, QStringLiteral("Group Containers/ABCDE12345.net.baz.shared"));
         },
         {},
         {},
         {},
         {},
         {"net.baz.shared: files=[] kept=[Group Containers/ABCDE12345.net.baz.shared]",
          "com.foo.bar: files=[] kept=[Group Containers/group.com.foo.bar]"}},
        {"registered extensions keep their host",
         [](TestHome& h) {
             // com.foo.app stays because com.foo.app.widget continues it after a dot, and
             // com.bar.tool because it is registered itself. com.foo.apple merely begins with the
             // same letters and is still a leftover.
             for (const char* n : {"com.foo.app", "com.foo.apple", "com.bar.tool"})
                 folder(h, QStringLiteral("Saved Application State/") + QString::fromUtf8(n) +
                               QStringLiteral(".savedState"));
         },
         {},
         {"+    com.foo.app.widget(1.0)", "!  com.bar.tool(2)"},
         {},
         {},
         {"com.foo.apple: files=[Saved Application State/com.foo.apple.savedState] kept=[] selected"}},
        {"containers made by another application that is still here",
         [](TestHome& h) {
             // The creator is installed as com.other.app, so the comparison must ignore case. With
             // the container out, the cache alone proves nothing.
             containerOf(h, QStringLiteral("Containers/com.foo.bar"), QStringLiteral("com.Other.App"));
             folder(h, QStringLiteral("Caches/com.foo.bar"));
             // Only the container is held back: the window state still proves com.baz.qux, whose
             // kept list therefore comes out empty.
             containerOf(h, QStringLiteral("Containers/com.baz.qux"), QStringLiteral("com.other.app"));
             folder(h, QStringLiteral("Saved Application State/com.baz.qux.savedState"));
             // A container made by its own application, again in another case, belongs to the
             // orphan as usual.
             containerOf(h, QStringLiteral("Containers/com.own.app"), QStringLiteral("com.Own.App"));
             // The maker is not found anywhere either, so the container is offered.
             containerOf(h, QStringLiteral("Containers/com.gone.app"), QStringLiteral("com.gone.maker"));
             // This maker is missing from the installed ids but has a bundle in the application
             // folders, made on the next line. Creators have to be looked up there as well.
             containerOf(h, QStringLiteral("Containers/com.elsewhere.app"), QStringLiteral("com.located.app"));
             h.app(QStringLiteral("Applications/Tools/Located.app"), QStringLiteral("com.Located.App"));
         },
         {"com.other.app"},
         {},
         {},
         {},
         {"com.baz.qux: files=[Saved Application State/com.baz.qux.savedState] kept=[] selected",
          "com.gone.app: files=[] kept=[Containers/com.gone.app]",
          "com.own.app: files=[] kept=[Containers/com.own.app]"}},
        {"on an unmounted volume",
         [](TestHome& h) { folder(h, QStringLiteral("Saved Application State/com.foo.bar.savedState")); },
         {},
         {},
         {},
         {"com.foo.bar"},
         {}},
        {"Spotlight finds the application outside a Trash",
         [](TestHome& h) {
             // One hit outside a Trash is enough to keep an id. All hits for com.in.trash lie in
             // some Trash, one of them spelled with "..", so it remains a leftover. The hit for
             // com.not.app is a file inside a bundle and not an application, so it does not count.
             for (const char* n : {"com.foo.bar", "com.in.trash", "com.not.app"})
                 folder(h, QStringLiteral("Saved Application State/") + QString::fromUtf8(n) +
                               QStringLiteral(".savedState"));
         },
         {},
         {},
         {"com.foo.bar\t/Applications/Foo.app", "com.in.trash\t/Volumes/X/.Trashes/../.Trash/Foo.app",
          "com.in.trash\t/media/disk/.Trash-1000/files/Foo.app", "com.in.trash\tHOME" + trash,
          "com.not.app\t/Applications/Foo.app/Contents/Info.plist"},
         {},
         {"com.in.trash: files=[Saved Application State/com.in.trash.savedState] kept=[] selected",
          "com.not.app: files=[Saved Application State/com.not.app.savedState] kept=[] selected"}},
        {"the application folders hold it",
         [](TestHome& h) {
             folder(h, QStringLiteral("Saved Application State/com.foo.bar.savedState"));
             // The bundle lies two folders down and spells its id in another case; both must still
             // match.
             h.app(QStringLiteral("Applications/Sub/Deeper/Foo.app"), QStringLiteral("COM.foo.BAR"));
         },
         {},
         {},
         {},
         {},
         {}},
        {"nothing measured is nothing offered",
         [](TestHome& h) {
             // Window state of zero bytes would otherwise prove the id.
             writeFile(h, QStringLiteral("Saved Application State/com.foo.bar.savedState"), 0);
             folder(h, QStringLiteral("Elsewhere"));
             // The link's target holds 4 KiB, so following the link would turn this into an
             // orphan.
             h.symlink(QStringLiteral("Library/WebKit/com.foo.bar"), h.path(QStringLiteral("Library/Elsewhere")));
         },
         {},
         {},
         {},
         {},
         {}},
    };
    for (const auto& c : cases) {
        TestHome h;
        // Cases that install nothing thus have an empty application folder to search, not a
        // missing one.
        h.dir(QStringLiteral("Applications"));
        c.build(h);
        QStringList spotlight;
        // Taken by value, because replace() changes the string in place and the table is const.
        // The real home path is known only now.
        for (QString line : c.spotlight)
            spotlight << line.replace(QStringLiteral("HOME"), h.root());
        // A case without extensions of its own still gets a listing with one unrelated entry, so
        // the registry has something to answer.
        const QStringList extensions =
            c.extensions.isEmpty() ? QStringList{QStringLiteral("com.example.widget(1)")} : c.extensions;
        test::OrphanTools tools(h, extensions, spotlight);
        // Joined into one string, so that the order of the orphans is compared too and a mismatch
        // prints as text.
        EXPECT_EQ(collect(h, c.installed, c.offline).join(QLatin1Char('\n')).toStdString(),
                  c.expected.join(QLatin1Char('\n')).toStdString())
            << c.what;
    }
}

// Data and re-creatable files apart, each largest first; the tools run only when there is a candidate.
TEST(OrphanCollect, SplitsFilesFromDataAndRunsNoToolWithoutCandidates)
{
    TestHome h;
    test::OrphanTools tools(h);
    // Both tools write to the same log, which shows the order of their runs as well as their
    // number.
    const QString log = h.path(QStringLiteral("runs.log"));
    qputenv("TIDORA_FAKE_PLUGINKIT_LOG", QFile::encodeName(log));
    qputenv("TIDORA_FAKE_MDFIND_LOG", QFile::encodeName(log));
    int offlineAsked = 0;
    auto places = test::placesOf(h);
    places.offlineApps = [&] {
        ++offlineAsked;
        return std::optional(QSet<QString>{});
    };
    // Neither entry can become a candidate: com.unrelated has only two parts, and com.apple is
    // never a leftover.
    folder(h, QStringLiteral("Caches/com.unrelated"));
    folder(h, QStringLiteral("Saved Application State/com.apple.finder.savedState"));
    EXPECT_TRUE(OrphanStore::collect({}, places).isEmpty());
    // The log comes into being with the first run, so its absence means that neither tool was
    // started.
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_EQ(offlineAsked, 0);

    // Files and data get sizes that settle the order within each list: 12 KiB of logs before the
    // two 8 KiB folders, and 40 KiB of support files before the container and the 4 KiB
    // preferences.
    folder(h, QStringLiteral("Caches/com.foo.bar"), 8 * KiB);
    folder(h, QStringLiteral("Logs/com.foo.bar"), 12 * KiB);
    folder(h, QStringLiteral("Application Support/com.foo.bar"), 40 * KiB);
    writeFile(h, QStringLiteral("Preferences/com.foo.bar.plist"), 4 * KiB);
    containerOf(h, QStringLiteral("Containers/com.foo.bar"), QStringLiteral("com.foo.bar"));
    folder(h, QStringLiteral("Saved Application State/com.foo.bar.savedState"), 8 * KiB);
    const QList<Orphan> found = OrphanStore::collect({}, places);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(
        test::summary(found[0], places.library).toStdString(),
        "com.foo.bar: files=[Logs/com.foo.bar, Caches/com.foo.bar, Saved Application State/com.foo.bar.savedState] "
        "kept=[Application Support/com.foo.bar, Containers/com.foo.bar, Preferences/com.foo.bar.plist] selected");
    // The first part of the id is dropped and the others are capitalised.
    EXPECT_EQ(found[0].name, QStringLiteral("Foo · Bar"));
    // The orphan itself is selected, but its data is not: that takes a separate choice.
    EXPECT_FALSE(found[0].dataSelected);
    // The kinds of both lists are merged and stand in Korean alphabetical order, not by size.
    EXPECT_EQ(found[0].kinds(), QStringLiteral("데이터 보관함 · 로그 · 앱 지원 파일 · 창 상태 · 캐시 · 환경설정"));
    // The one question comes from the second collection; the first asked nothing.
    EXPECT_EQ(offlineAsked, 1);
    QFile runs(log);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    // The trailing c makes Spotlight compare without case, which is needed because the candidate's
    // id has been folded.
    EXPECT_EQ(runs.readAll(), QByteArray("run\nkMDItemCFBundleIdentifier == 'com.foo.bar'c\n"))
        << "one registry listing, one Spotlight query as one argument";
}

TEST(OrphanCollect, LaunchAgents)
{
    TestHome h;
    h.file(QStringLiteral("bin/tool"), 16);
    const QString tool = h.path(QStringLiteral("bin/tool"));
    const QString missing = h.path(QStringLiteral("bin/gone"));
    const QString program = QStringLiteral("Program");
    const QString arguments = QStringLiteral("ProgramArguments");
    // An agent is dead only if its program can be named as an absolute path, ~/ included, and
    // nothing is there. Whatever cannot be judged counts as live: no program, an empty or relative
    // one, another user's home, a volume that is away.
    const struct {
        const char* what;
        QVariantMap content;
        bool live;
    } cases[] = {
        {"its program is there", {{program, tool}}, true},
        {"its program is gone", {{program, missing}}, false},
        {"the first argument when there is no program", {{arguments, QStringList{missing, tool}}}, false},
        {"the program before the arguments", {{program, tool}, {arguments, QStringList{missing}}}, true},
        {"no program at all", {{QStringLiteral("Label"), QStringLiteral("x")}}, true},
        {"an empty argument list", {{arguments, QStringList{}}}, true},
        {"an empty program", {{program, QString()}}, true},
        {"a relative program", {{program, QStringLiteral("bin/gone")}}, true},
        {"the home folder spelled ~", {{program, QStringLiteral("~/bin/tool")}}, true},
        {"a missing program below ~", {{program, QStringLiteral("~/bin/gone")}}, false},
        {"another user's home", {{program, QStringLiteral("~other/bin/gone")}}, true},
        {"on an unmounted volume", {{arguments, QStringList{QStringLiteral("/Volumes/No Such Volume/tool")}}}, true},
    };
    for (const auto& c : cases) {
        // Each round overwrites the same a.plist, so nothing of the previous case remains.
        agent(h, QStringLiteral("a.plist"), c.content);
        EXPECT_EQ(OrphanStore::launchAgentIsLive(h.path(QStringLiteral("Library/LaunchAgents/a.plist"))), c.live)
            << c.what;
    }
    // Cut off inside a key, so it cannot be parsed. An unreadable list is no proof that the
    // program is gone, and neither is a missing one.
    h.file(QStringLiteral("Library/LaunchAgents/broken.plist"), QByteArray("<plist><dict><key>Pro"));
    EXPECT_TRUE(OrphanStore::launchAgentIsLive(h.path(QStringLiteral("Library/LaunchAgents/broken.plist"))));
    EXPECT_TRUE(OrphanStore::launchAgentIsLive(h.path(QStringLiteral("Library/LaunchAgents/none.plist"))));

    // Only a dead agent becomes a candidate; its launchd list is re-creatable.
    QFile::remove(h.path(QStringLiteral("Library/LaunchAgents/a.plist")));
    // Both lists would otherwise still be in LaunchAgents for the collection below.
    QFile::remove(h.path(QStringLiteral("Library/LaunchAgents/broken.plist")));
    agent(h, QStringLiteral("com.foo.bar.plist"), {{program, missing}});
    agent(h, QStringLiteral("com.live.bar.plist"), {{program, tool}});
    // Both ids get window state and become orphans either way, so the only difference is whether
    // the agent's list is among the files.
    folder(h, QStringLiteral("Saved Application State/com.foo.bar.savedState"), 8 * KiB);
    folder(h, QStringLiteral("Saved Application State/com.live.bar.savedState"), 8 * KiB);
    test::OrphanTools tools(h);
    // The 8 KiB of state comes before the small list. For com.live.bar the list is left out
    // altogether, as its program is still there.
    EXPECT_EQ(collect(h).join(QLatin1Char('\n')).toStdString(),
              (QStringList{"com.foo.bar: files=[Saved Application State/com.foo.bar.savedState, "
                           "LaunchAgents/com.foo.bar.plist] kept=[] selected",
                           "com.live.bar: files=[Saved Application State/com.live.bar.savedState] kept=[] selected"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

TEST(OrphanCollect, NamesLabelsAndExtensionLines)
{
    // An id needs a known first part and at least three parts. Empty parts, a part starting with a
    // dash, spaces, line breaks, quotes and letters outside ASCII are refused; dashes and
    // underscores inside a part are fine.
    const struct {
        const char* name;
        bool accepted;
    } names[] = {
        {"com.foo.bar", true},   {"COM.Foo.Bar", true},    {"io.a-b.c_d", true},     {"cc.x.y.z", true},
        {"com.foo", false},      {"zz.foo.bar", false},    {"Foo.plist", false},     {"com.foo.bar.", false},
        {".com.foo.bar", false}, {"com.-foo.bar", false},  {"com.foo bar.x", false}, {"com.foo.bar\n", false},
        {"com.föö.bar", false},  {"com.foo.bar'c", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(OrphanStore::looksLikeBundleID(QString::fromUtf8(n.name)), n.accepted) << n.name;

    // Dashes and underscores become spaces, and only the first letter of each part is raised:
    // my-app_pro gives "My app pro".
    EXPECT_EQ(OrphanStore::prettyName(QStringLiteral("com.foo.my-app_pro")), QStringLiteral("Foo · My app pro"));
    // The empty part between the two dots is skipped and leaves no stray separator.
    EXPECT_EQ(OrphanStore::prettyName(QStringLiteral("com..foo.bar")), QStringLiteral("Foo · Bar"));
    // Without a dot there is no first part to drop, so the name comes back unchanged, not even
    // capitalised.
    EXPECT_EQ(OrphanStore::prettyName(QStringLiteral("single")), QStringLiteral("single"));

    // The folder nearest the file decides: Caches inside a container's own Library is labelled as
    // a cache, not as the container. HTTPStorages and WebKit share one label, and an unknown
    // folder falls back to the general one.
    const struct {
        const char* path;
        const char* label;
    } labels[] = {
        {"/h/Library/Application Support/com.a.b", "앱 지원 파일"},
        {"/h/Library/Caches/com.a.b", "캐시"},
        {"/h/Library/Preferences/com.a.b.plist", "환경설정"},
        {"/h/Library/Group Containers/group.com.a.b", "공유 보관함"},
        {"/h/Library/Containers/com.a.b", "데이터 보관함"},
        {"/h/Library/Saved Application State/com.a.b.savedState", "창 상태"},
        {"/h/Library/HTTPStorages/com.a.b", "웹 데이터"},
        {"/h/Library/WebKit/com.a.b", "웹 데이터"},
        {"/h/Library/Logs/com.a.b", "로그"},
        {"/h/Library/LaunchAgents/com.a.b.plist", "자동 실행 설정"},
        {"/h/Library/Containers/com.a.b/Data/Library/Caches/x", "캐시"},
        {"/h/Library/Elsewhere/com.a.b", "기타"},
    };
    for (const auto& l : labels)
        EXPECT_EQ(Orphan::label(QString::fromUtf8(l.path)), QString::fromUtf8(l.label)) << l.path;

    // The id is the text between the leading marks and the first parenthesis, so com.baz.x(1)(2)
    // gives com.baz.x. Lines with nothing before the parenthesis, or with no parenthesis at all,
    // give no id.
    const QStringList lines{
        QStringLiteral("+    com.Foo.App.Widget(1.0)"), QStringLiteral("  !? com.bar.share (2.1)\t"),
        QStringLiteral("=- com.baz.x(1)(2)"),           QStringLiteral("     (no identifier)"),
        QStringLiteral("a line without a version"),     QStringLiteral("         Path = /Applications/Foo.app")};
    // Ids come out in lower case, ready to be compared with the folded candidates.
    EXPECT_EQ(OrphanStore::parseExtensionIDs(lines),
              (QSet<QString>{"com.foo.app.widget", "com.bar.share", "com.baz.x"}));
}
