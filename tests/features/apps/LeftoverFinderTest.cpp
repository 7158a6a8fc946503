// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LeftoverFinder.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"

#include "AppsFixture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

// A home with a computer Library and application folder of its own ("sys/…").
struct FinderHome {
    // Has to stay ahead of places: members are initialised in the order they are declared, and the
    // initialiser of places already calls home.path().
    test::TestHome home;
    // Two kinds of nothing: no value means the unmounted volumes are unknown, an empty set means
    // they hold no application. It starts without a value, so a test that wants the known state
    // assigns an empty set first.
    std::optional<QSet<QString>> offline;
    // The order is home Library, computer Library, application folders. The callback reads offline
    // when it is called, so a test can change the set after construction; because it holds this, a
    // FinderHome has to stay where it was built.
    LeftoverFinder::Places places{
        home.path(QStringLiteral("Library")),
        home.path(QStringLiteral("sys/Library")),
        {home.path(QStringLiteral("sys/Applications")), home.path(QStringLiteral("Applications"))},
        [this] { return offline; }};

    InstalledApp app(const QString& rel, const QString& bid)
    {
        InstalledApp a = test::appRecord(home.app(rel, bid), bid);
        return a;
    }
    /// Paths found, relative to the home.
    QStringList find(const InstalledApp& a)
    {
        QStringList out;
        // The cut takes off the root and the slash after it: under the root /tmp/h (6 characters)
        // the path /tmp/h/Library/Logs loses its first 7 and becomes Library/Logs.
        for (const Leftover& l : LeftoverFinder::find(a, places))
            out << l.url.mid(home.root().size() + 1);
        return out;
    }
};

} // namespace

// Each row has a cache folder named for its identifier, so there is something to find and an empty
// result comes from a guard. The first row is the control, where the same folder is reported.
TEST(LeftoverFinder, GuardsGiveNothingAtAll)
{
    const struct {
        const char* what;
        const char* bid;
        // Runs after the bundle and the cache folder exist and before the search. It may change
        // the disk, the places, the unmounted set or the record; null means the identifier alone
        // decides the row.
        std::function<void(FinderHome&, InstalledApp&)> setUp;
        bool found;
    } cases[] = {
        {"a plain application", "com.acme.app", nullptr, true},
        {"no dot", "acme", nullptr, false},
        {"a part starting with a dash", "com.-acme.app", nullptr, false},
        {"a part starting with an underscore", "com._acme", nullptr, false},
        {"an empty part", "com..acme", nullptr, false},
        {"a trailing line break", "com.acme.app\n", nullptr, false},
        {"a bundle that is a link", "com.acme.app",
         [](FinderHome& f, InstalledApp& a) {
             f.home.symlink(QStringLiteral("Applications/Linked.app"), a.url);
             a.url = f.home.path(QStringLiteral("Applications/Linked.app"));
         },
         false},
        {"another copy in an application folder", "com.acme.app",
         [](FinderHome& f, InstalledApp&) {
             // The file name differs and the identifier is the same, so a copy has to be
             // recognised by its identifier.
             f.home.app(QStringLiteral("sys/Applications/Old/Acme Copy.app"), QStringLiteral("com.acme.app"));
         },
         false},
        {"another copy folders deep", "com.acme.app",
         [](FinderHome& f, InstalledApp&) {
             f.home.app(QStringLiteral("Applications/Old/2024/Acme.app"), QStringLiteral("com.acme.app"));
         },
         false},
        {"a bundle inside another bundle is no copy", "com.acme.app",
         [](FinderHome& f, InstalledApp&) {
             // The helper is part of Suite.app. If the search for copies went into bundles, this
             // one would suppress the result.
             f.home.app(QStringLiteral("sys/Applications/Suite.app/Contents/Helpers/Acme.app"),
                        QStringLiteral("com.acme.app"));
         },
         true},
        {"a copy in a volume's Trash folder does not count", "com.acme.app",
         [](FinderHome& f, InstalledApp&) {
             // A volume's Trash is named .Trash- and the user's number in the freedesktop.org
             // specification. It lies inside a searched application folder here, so it has to be
             // left out on purpose.
             f.home.app(QStringLiteral("sys/Applications/.Trash-1000/files/Acme.app"), QStringLiteral("com.acme.app"));
         },
         true},
        {"a copy in the home Trash does not count", "com.acme.app",
         [](FinderHome& f, InstalledApp&) {
             f.home.app(QStringLiteral(".local/share/Trash/files/Acme.app"), QStringLiteral("com.acme.app"));
             // The home Trash is outside both application folders, so it is added to them. Without
             // this line the copy would not be looked at and the row would prove nothing.
             f.places.appFolders << LinuxTrash::homeTrash();
         },
         true},
        {"a copy on an unmounted volume", "com.acme.app",
         [](FinderHome& f, InstalledApp&) { f.offline = QSet<QString>{QStringLiteral("com.acme.app")}; }, false},
        {"an unknown set of unmounted volumes", "com.acme.app",
         [](FinderHome& f, InstalledApp&) { f.offline = std::nullopt; }, true},
    };
    for (const auto& c : cases) {
        FinderHome f;
        f.offline = QSet<QString>{};
        const QString bid = QString::fromUtf8(c.bid);
        InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), bid);
        // Made for the refused identifiers too, even the one with a line break, which is legal in
        // a Linux file name.
        f.home.file(QStringLiteral("Library/Caches/") + bid + QStringLiteral("/c.db"), 4096);
        if (c.setUp)
            c.setUp(f, a);
        EXPECT_EQ(!f.find(a).isEmpty(), c.found) << c.what;
    }
}

// Every place, in the order found: all the same size, so the order is the order of discovery.
TEST(LeftoverFinder, TheFifteenPlacesInOrder)
{
    FinderHome f;
    f.offline = QSet<QString>{};
    // The file name and the identifier differ, so folders found by name (Acme Studio) and by
    // identifier (com.acme.app) are separate rows.
    const InstalledApp a = f.app(QStringLiteral("Applications/Acme Studio.app"), QStringLiteral("com.acme.app"));
    // A change to the order of the search has to be made in this table too. The field kind holds
    // the Korean text that L() takes as its key.
    const struct {
        const char* rel;
        const char* kind;
        Risk risk;
    } expected[] = {
        {"Library/Caches/com.acme.app", "캐시", Risk::safe},
        {"Library/Application Support/com.acme.app", "앱 지원 파일", Risk::check},
        {"Library/Logs/com.acme.app", "로그", Risk::safe},
        {"Library/Caches/Acme Studio", "캐시", Risk::safe},
        {"Library/Application Support/Acme Studio", "앱 지원 파일", Risk::check},
        {"Library/Logs/Acme Studio", "로그", Risk::safe},
        {"Library/Preferences/com.acme.app.plist", "환경설정", Risk::safe},
        {"sys/Library/Caches/com.acme.app", "캐시", Risk::safe},
        {"sys/Library/Application Support/com.acme.app", "앱 지원 파일", Risk::check},
        {"sys/Library/Logs/com.acme.app", "로그", Risk::safe},
        {"sys/Library/Preferences/com.acme.app.plist", "환경설정", Risk::safe},
        {"Library/Containers/com.acme.app", "앱 데이터 보관함", Risk::check},
        {"Library/Containers/com.acme.app.helper", "앱 데이터 보관함", Risk::check},
        {"Library/Saved Application State/com.acme.app.savedState", "저장된 창 상태", Risk::safe},
        {"Library/HTTPStorages/com.acme.app", "웹 쿠키", Risk::safe},
        {"Library/HTTPStorages/com.acme.app.binarycookies", "웹 쿠키", Risk::safe},
        {"Library/WebKit/com.acme.app", "웹 데이터", Risk::safe},
        {"Library/Application Scripts/com.acme.app", "앱 스크립트", Risk::safe},
        {"Library/Application Scripts/com.acme.app.share", "앱 스크립트", Risk::safe},
        {"Library/Group Containers/ABCDE12345.com.acme.app", "공유 데이터 보관함", Risk::check},
        {"Library/Group Containers/group.com.acme.app", "공유 데이터 보관함", Risk::check},
        {"Library/LaunchAgents/com.acme.app.agent.plist", "로그인 시 자동 실행", Risk::safe},
        {"sys/Library/LaunchAgents/com.acme.app.plist", "로그인 시 자동 실행", Risk::safe},
        {"sys/Library/LaunchDaemons/com.acme.app.daemon.plist", "로그인 시 자동 실행", Risk::safe},
        {"sys/Library/PrivilegedHelperTools/com.acme.app.helper", "로그인 시 자동 실행", Risk::safe},
        {"Library/Preferences/ByHost/com.acme.app.0A1B2C3D.plist", "환경설정 (이 Mac 전용)", Risk::safe},
    };
    for (const auto& e : expected)
        f.home.file(QString::fromUtf8(e.rel), 4096);
    // Near misses.
    for (const char* rel :
         {"sys/Library/Caches/Acme Studio", "Library/Containers/com.acme.apple",
          "Library/Group Containers/ABC.com.acme.app", "Library/Group Containers/group.com.acme.app.shared",
          "Library/Application Scripts/com.acme.apple", "Library/LaunchAgents/com.acme.app.agent.txt",
          "Library/Preferences/ByHost/com.acme.apple.plist", "Library/Logs/com.ACME.app"})
        f.home.file(QString::fromUtf8(rel), 4096);

    // None of the near misses may show up. The name counts in the home Library but not in the
    // computer's; com.acme.apple has no dot after the identifier; the prefix ABC is shorter than
    // the ten characters of ABCDE12345; the agent has to end in .plist; com.ACME.app differs in
    // case.
    const QList<Leftover> found = LeftoverFinder::find(a, f.places);
    QStringList paths;
    for (const Leftover& l : found)
        paths << l.url.mid(f.home.root().size() + 1);
    QStringList wanted;
    for (const auto& e : expected)
        wanted << QString::fromUtf8(e.rel);
    // Ends the test on a mismatch, because the loop below uses the index into found for the
    // expected table as well, and a longer list would read past its end.
    ASSERT_EQ(paths, wanted);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Leftover& l = found[i];
        EXPECT_EQ(l.kind, L(expected[i].kind)) << expected[i].rel;
        EXPECT_EQ(l.risk, expected[i].risk) << expected[i].rel;
        // The tick follows the risk: safe entries start selected, those marked check wait for the
        // user.
        EXPECT_EQ(l.selected, expected[i].risk == Risk::safe) << expected[i].rel;
        EXPECT_EQ(l.size, 4096) << expected[i].rel;
        EXPECT_TRUE(l.note.isEmpty() && l.consequence.isEmpty() && !l.touched);
    }
}

// By discovery the cache would come first, then the support folder, then the log. By size it is
// 100000, 4096, 0, so the expected order shows that sorting took place.
TEST(LeftoverFinder, LargestFirstAndDanglingLinksCountZero)
{
    FinderHome f;
    f.offline = QSet<QString>{};
    const InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), QStringLiteral("com.acme.app"));
    f.home.file(QStringLiteral("Library/Logs/com.acme.app"), 4096);
    f.home.file(QStringLiteral("Library/Application Support/com.acme.app/big.db"), 100000);
    // The target is not created. The entry has to be looked up as a link, since an existence check
    // that follows links would report nothing here.
    f.home.symlink(QStringLiteral("Library/Caches/com.acme.app"), f.home.path(QStringLiteral("gone")));
    const QList<Leftover> found = LeftoverFinder::find(a, f.places);
    ASSERT_EQ(found.size(), 3);
    EXPECT_TRUE(found[0].url.endsWith(QLatin1String("Application Support/com.acme.app")));
    EXPECT_TRUE(found[1].url.endsWith(QLatin1String("Logs/com.acme.app")));
    EXPECT_TRUE(found[2].url.endsWith(QLatin1String("Caches/com.acme.app")));
    EXPECT_EQ(found[2].size, 0);
}

// The name is searched too only when it is long enough, the application is not Apple's and no other
// application's name begins like it; a name that is a Library folder's never gets through.
TEST(LeftoverFinder, NameToken)
{
    // Ace with three characters is too short, Note with four is enough. A clash counts both ways
    // and ignores case: Notes begins with Note, Note begins with No, and NOTES clashes too, while
    // Writer does not.
    const struct {
        const char* name;
        const char* bid;
        const char* other; // another application bundle's file name, if any
        bool byName;
    } cases[] = {
        {"Notepad", "com.example.notepad", nullptr, true}, {"Ace", "com.example.ace", nullptr, false},
        {"카카오톡", "com.example.talk", nullptr, true},   {"Apple Thing", "com.apple.thing", nullptr, false},
        {"Note", "com.example.note", "Notes.app", false},  {"Note", "com.example.note", "No.app", false},
        {"Note", "com.example.note", "NOTES.app", false},  {"Note", "com.example.note", "Writer.app", true},
        {"WebKit", "com.example.webkit", nullptr, false},
    };
    for (const auto& c : cases) {
        FinderHome f;
        f.offline = QSet<QString>{};
        const QString name = QString::fromUtf8(c.name);
        InstalledApp a =
            f.app(QStringLiteral("Applications/") + name + QStringLiteral(".app"), QString::fromUtf8(c.bid));
        a.name = name;
        // The other bundle has an unrelated identifier, so its file name is what can hold back the
        // search by name.
        if (c.other)
            f.home.app(QStringLiteral("sys/Applications/") + QString::fromUtf8(c.other), QStringLiteral("org.other.x"));
        f.home.file(QStringLiteral("Library/Caches/") + name + QStringLiteral("/c.db"), 4096);
        EXPECT_EQ(f.find(a).contains(QStringLiteral("Library/Caches/") + name), c.byName) << c.name << " " << c.other;
    }
}

// Entries named for another installed application are passed over: in the containers, the scripts,
// the helpers and the per-host preferences alike. A vendor shared with another application leaves
// the shared containers out altogether.
TEST(LeftoverFinder, EntriesOfOtherApplicationsArePassedOver)
{
    FinderHome f;
    f.offline = QSet<QString>{};
    // The identifier is a prefix of com.acme.Editor, so a plain match on com.acme and a dot would
    // also take the editor's entries.
    const InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), QStringLiteral("com.acme"));
    f.home.app(QStringLiteral("Applications/Acme Editor.app"), QStringLiteral("com.acme.Editor"));
    for (const char* rel :
         {"Library/Containers/com.acme.editor.agent", "Library/Containers/com.acme.tool",
          "Library/Application Scripts/com.acme.editor", "Library/Preferences/ByHost/com.acme.editor.0A1B.plist",
          "Library/Preferences/ByHost/com.acme.0A1B.plist", "sys/Library/PrivilegedHelperTools/com.acme.Editor.helper",
          "Library/Group Containers/group.com.acme", "Library/LaunchAgents/com.acme.editor.plist"})
        f.home.file(QString::fromUtf8(rel), 4096);
    // The tool's container stays because no installed application has that identifier. The
    // editor's entries go whether they are written editor or Editor, and group.com.acme goes
    // because both applications share com.acme.
    EXPECT_EQ(f.find(a),
              (QStringList{"Library/Containers/com.acme.tool", "Library/Preferences/ByHost/com.acme.0A1B.plist"}));
}

TEST(LeftoverFinder, SharedContainersByTheirCreator)
{
    const QString meta = QStringLiteral("/.com.apple.containermanagerd.metadata.plist");
    const struct {
        const char* what;
        // No value means that no metadata file is written, which is a different case from a file
        // naming a creator that is not installed.
        std::optional<const char*> creator;
        bool found;
    } cases[] = {
        {"no metadata", std::nullopt, true},
        {"made by the application, in another case", "COM.ACME.APP", true},
        {"made by an application not installed", "com.gone.app", true},
        {"made by another installed application", "com.other.tool", false},
    };
    for (const auto& c : cases) {
        FinderHome f;
        f.offline = QSet<QString>{};
        const InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), QStringLiteral("com.acme.app"));
        // Installed in each case, so the rows differ in the metadata alone. Its identifier is the
        // one creator here that takes the container away from Acme.
        f.home.app(QStringLiteral("Applications/Tool.app"), QStringLiteral("com.other.tool"));
        f.home.file(QStringLiteral("Library/Group Containers/group.com.acme.app/data"), 4096);
        if (c.creator)
            f.home.plist(QStringLiteral("Library/Group Containers/group.com.acme.app") + meta,
                         {{QStringLiteral("MCMMetadataCreator"), QString::fromUtf8(*c.creator)}});
        EXPECT_EQ(f.find(a).contains(QStringLiteral("Library/Group Containers/group.com.acme.app")), c.found) << c.what;
    }
}

// A launch item named for something else is still the application's when it starts a program
// inside the bundle.
TEST(LeftoverFinder, LaunchItemsThatStartTheApplication)
{
    FinderHome f;
    f.offline = QSet<QString>{};
    const InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), QStringLiteral("com.acme.app"));
    f.home.app(QStringLiteral("Applications/Other.app"), QStringLiteral("com.other.app"));
    const QString exe = a.url + QStringLiteral("/Contents/MacOS/Acme");
    const auto agent = [&](const char* rel, const QVariantMap& content) {
        f.home.plist(QString::fromUtf8(rel), content);
    };
    // The first argument is the program, so the path inside the bundle counts.
    agent("Library/LaunchAgents/org.helper.args.plist",
          {{QStringLiteral("ProgramArguments"), QStringList{exe, QStringLiteral("--login")}}});
    // Names the bundle itself, which is not a path inside it, so this item is not expected below.
    agent("Library/LaunchAgents/org.helper.exact.plist", {{QStringLiteral("Program"), a.url}});
    // The name belongs to Other.app, which is installed, yet the program lies in Acme.app: what
    // the item starts outweighs its name.
    agent("sys/Library/LaunchDaemons/com.other.app.daemon.plist", {{QStringLiteral("BundleProgram"), exe}});
    agent("sys/Library/LaunchAgents/org.helper.elsewhere.plist",
          {{QStringLiteral("Program"), QStringLiteral("/usr/bin/x")}});
    // Program is present and points elsewhere, so it decides, and the path in ProgramArguments
    // does not count.
    agent("sys/Library/LaunchAgents/org.helper.first.plist", {{QStringLiteral("Program"), QStringLiteral("/usr/bin/x")},
                                                              {QStringLiteral("ProgramArguments"), QStringList{exe}}});
    // Cut off before its closing tags. It has to be passed over without ending the search.
    f.home.file(QStringLiteral("Library/LaunchAgents/org.helper.broken.plist"), QByteArray("<plist><dict>"));

    EXPECT_TRUE(LeftoverFinder::launchItemPointsInside(
        f.home.path(QStringLiteral("Library/LaunchAgents/org.helper.args.plist")), a));
    EXPECT_EQ(f.find(a), (QStringList{"Library/LaunchAgents/org.helper.args.plist",
                                      "sys/Library/LaunchDaemons/com.other.app.daemon.plist"}));
}

TEST(LeftoverFinder, OtherApplicationsOfTheApplicationFolders)
{
    FinderHome f;
    const InstalledApp a = f.app(QStringLiteral("Applications/Acme.app"), QStringLiteral("com.acme.app"));
    f.home.app(QStringLiteral("sys/Applications/Utilities/Disk Tool.app"), QStringLiteral("com.example.disk"));
    f.home.app(QStringLiteral("sys/Applications/My.Editor.app"), QStringLiteral("com.example.editor"));
    f.home.dir(QStringLiteral("sys/Applications/Empty.app"));
    // Acme.app lies in a searched folder but is the application asked about, so it is missing from
    // the result, as is Empty.app, which has no identifier. Just the ending comes off a file name:
    // My.Editor.app gives My.Editor.
    const QList<LeftoverFinder::OtherApp> others = LeftoverFinder::otherApps(a, f.places.appFolders);
    EXPECT_EQ(others,
              (QList<LeftoverFinder::OtherApp>{{QStringLiteral("My.Editor"), QStringLiteral("com.example.editor")},
                                               {QStringLiteral("Disk Tool"), QStringLiteral("com.example.disk")}}));
}
