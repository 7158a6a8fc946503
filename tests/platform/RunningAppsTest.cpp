// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunningApps.h"

#include "support/FakeProc.h"
#include "support/TestHome.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tidora;

// A fake /proc: each pid folder holds an `exe` link, as the kernel shows it.
TEST(RunningApps, SnapshotFindsBundledExecutables)
{
    test::TestHome home;
    // The identifier has a capital N here, while the checks below ask for it in lower case and in
    // mixed case. Both must find it, because bundle identifiers are compared without regard to
    // case.
    const QString app = home.app(QStringLiteral("Applications/Notes Pro.app"), QStringLiteral("com.example.Notes"));
    // Only the folder is made, with no property list in it, so process 104 runs from something
    // shaped like a bundle that can give no identifier. It is left out of the snapshot altogether
    // rather than counted as a plain program.
    const QString noId = home.dir(QStringLiteral("Applications/Broken.app/Contents/MacOS"));
    home.symlink(QStringLiteral("proc/101/exe"), app + QStringLiteral("/Contents/MacOS/Notes Pro"));
    home.symlink(QStringLiteral("proc/102/exe"), app + QStringLiteral("/Contents/MacOS/helper"));
    home.symlink(QStringLiteral("proc/103/exe"), QStringLiteral("/usr/bin/bash"));
    home.symlink(QStringLiteral("proc/104/exe"), noId + QStringLiteral("/Broken"));
    // A real process table also holds entries that are not numbers. This one must be passed over,
    // or the count below would be off.
    home.dir(QStringLiteral("proc/self"));
    home.dir(QStringLiteral("proc/105")); // a process whose link cannot be read

    // Of the five numbered folders, 101, 102 and 103 remain: 104 has no identifier and 105 no
    // readable link.
    const RunningApps running = RunningApps::snapshot(home.path(QStringLiteral("proc")));
    // The bundle's two processes and the plain program; the bundle without an identifier is no one's.
    ASSERT_EQ(running.apps().size(), 3);
    EXPECT_TRUE(running.isRunning(QStringLiteral("com.example.notes")));
    EXPECT_FALSE(running.isRunning(QStringLiteral("com.example.other")));
    EXPECT_EQ(running.withBundleId(QStringLiteral("com.example.Notes")).size(), 2);
    // The set holds the identifier once for two processes, in lower case, and the plain program
    // adds no empty entry to it.
    EXPECT_EQ(running.bundleIds(), QSet<QString>{QStringLiteral("com.example.notes")});
    // This relies on order: 101 or 102 has to come before 103, which belongs to no bundle.
    EXPECT_EQ(running.apps().first().bundlePath, app);
}

TEST(RunningApps, RealProcReadsWithoutError)
{
    // No bundles run on a test machine; the point is that reading the real table is harmless.
    const RunningApps running = RunningApps::snapshot();
    // What runs differs from machine to machine, so the one thing asserted is that an identifier
    // no application has is not found.
    EXPECT_FALSE(running.isRunning(QStringLiteral("com.example.none")));
}

// What runs, read from a fake /proc, against what recognises an application: its script or program,
// Flatpak, snap or AppImage, never the interpreter or shell in front of it.
TEST(RunningApps, ProcessesAreKnownByWhatTheyStartNotByTheirInterpreter)
{
    test::TestHome home;
    // The working folder of process 302, whose script is given as the relative path bin/mytool.py.
    // Joined to /h it becomes /h/bin/mytool.py, the same script that 301 names in full.
    const QString h = QStringLiteral("/h");
    const QString python = QStringLiteral("/usr/bin/python3.11");
    // Process 309 runs an interpreter out of the core22 base, so its executable path would name
    // the wrong snap. The right name, mysnaptool, stands between the first two dots of the scope
    // at the end of this line.
    const QString snapGroup = QStringLiteral(
        "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.mysnaptool.mysnaptool-1a.scope");
    // Each row below gives the pid, executable, arguments, working folder, environment, Flatpak
    // identifier and control group, in that order. All rows are written under the same home, so
    // the path kept from the last one leads to a table holding all of them.
    QString proc;
    // clang-format off
    for (const test::FakeProcess& p : std::initializer_list<test::FakeProcess>{
             {301, python, {"python3", "/h/bin/mytool.py"}, {}, {}, {}, {}},
             {302, python, {"python3", "-u", "bin/mytool.py", "--tray"}, h, {}, {}, {}},
             {303, python, {"python3", "/h/other.py"}, {}, {}, {}, {}},
             {304, python, {"python3"}, {}, {}, {}, {}},
             {305, "/usr/bin/dash", {"/bin/sh", "/usr/local/bin/wrapped-tool"}, {}, {}, {}, {}},
             {306, "/opt/notes/notes", {"/opt/notes/notes", "--x"}, {}, {}, {}, {}},
             {307, "/app/bin/gimp-2.10", {"/app/bin/gimp-2.10"}, {}, {}, "org.gimp.GIMP", {}},
             {308, "/usr/bin/flatpak", {"/usr/bin/flatpak", "run", "--branch=stable", "org.gimp.GIMP"},
              {}, {}, {}, {}},
             {309, "/snap/core22/1234/usr/bin/python3", {"python3", "/snap/mysnaptool/5/bin/tool"},
              {}, {}, {}, snapGroup},
             {310, "/var/lib/snapd/snap/spotify/77/usr/share/spotify/spotify", {"spotify"}, {}, {}, {}, {}},
             {311, "/tmp/.mount_ObsidiXyz/obsidian", {"/tmp/.mount_ObsidiXyz/obsidian"},
              {}, {"HOME=/h", "APPIMAGE=/h/Applications/Obsidian-1.5.3.AppImage"}, {}, {}},
             {312, "/opt/editor/editor (deleted)", {"editor"}, {}, {}, {}, {}},
             {313, python, {"python3", "-m", "http.server"}, {}, {}, {}, {}},
             // A second instance of a snap sees its own mount where the first one's lies.
             {314, "/snap/discord/150/usr/share/discord/Discord", {"/snap/discord/150/usr/share/discord/Discord"},
              {}, {}, {}, "0::/user.slice/app.slice/snap.discord_work.discord-2.scope"},
         })
        proc = test::fakeProcess(home, p);
    // clang-format on
    const RunningApps running = RunningApps::snapshot(proc);
    // Processes that nothing can recognise, such as the bare interpreter 304 and the module run by
    // 313, are still listed. They are held back when matching, not when the table is read.
    ASSERT_EQ(running.apps().size(), 14);

    // The command goes through the launch parser first, so a match compares what is started and
    // not the raw words. That is how 302 is found in spite of its extra -u and --tray.
    const auto launching = [](QStringList argv) {
        RunningApps::Match m;
        m.launch = LaunchCommand::of(argv);
        return m;
    };
    // A pointer to member lets one helper fill whichever text field a case is about. The others
    // stay empty, so a hit can come from that field alone.
    const auto with = [](QString RunningApps::Match::*field, const QString& value) {
        RunningApps::Match m;
        m.*field = value;
        return m;
    };
    // An empty pid list and a false distinct are separate answers. /h/none.py is distinct though
    // nothing runs it, while the interpreter's path is not distinct and must find nobody, even
    // though five of the processes (301 to 304 and 313) have it as their executable.
    const struct {
        const char* what;
        RunningApps::Match match;
        QList<pid_t> pids;
        bool distinct;
    } cases[] = {
        {"a script, by its absolute path, from any working folder",
         launching({"python3", "/h/bin/mytool.py"}),
         {301, 302},
         true},
        {"another script of the same interpreter is another application",
         launching({"python3", "/h/none.py"}),
         {},
         true},
        {"the interpreter as the program", with(&RunningApps::Match::program, python), {}, false},
        {"the interpreter as the launched program", launching({"/usr/bin/python3"}), {}, false},
        {"the interpreter's executable name",
         with(&RunningApps::Match::exeName, QStringLiteral("python3.11")),
         {},
         false},
        {"a module run by an interpreter", launching({"python3", "-m", "http.server"}), {}, false},
        {"a shell line too complex to read", launching({"sh", "-c", "cd /h && ./run"}), {}, false},
        {"a shell script run by the shell", launching({"/usr/local/bin/wrapped-tool"}), {305}, true},
        {"a program, by what it started and by its executable", launching({"/opt/notes/notes"}), {306}, true},
        {"a program as an executable path",
         with(&RunningApps::Match::program, QStringLiteral("/opt/notes/notes")),
         {306},
         true},
        {"a program by its executable's name",
         with(&RunningApps::Match::exeName, QStringLiteral("Notes")),
         {306},
         true},
        {"a program replaced while it runs",
         with(&RunningApps::Match::program, QStringLiteral("/opt/editor/editor")),
         {312},
         true},
        {"a Flatpak, by its sandbox",
         with(&RunningApps::Match::flatpakId, QStringLiteral("org.gimp.GIMP")),
         {307},
         true},
        {"a Flatpak, by its sandbox and its launcher",
         launching({"flatpak", "run", "org.gimp.GIMP"}),
         {307, 308},
         true},
        {"a snap, by its control group though it runs its base's interpreter",
         with(&RunningApps::Match::snap, QStringLiteral("mysnaptool")),
         {309},
         true},
        {"the base snap is no snap of the process",
         with(&RunningApps::Match::snap, QStringLiteral("core22")),
         {},
         true},
        {"a snap mounted where Fedora and Arch mount them",
         with(&RunningApps::Match::snap, QStringLiteral("spotify")),
         {310},
         true},
        {"a snap by its launcher", launching({"/snap/bin/spotify"}), {310}, true},
        {"a second instance of a snap, by its own name",
         with(&RunningApps::Match::snap, QStringLiteral("discord_work")),
         {314},
         true},
        {"a second instance of a snap is not the first, though it runs from the first one's folder",
         [] {
             // Two fields are set, which the helper above cannot do. The executable of 314 lies
             // under /snap/discord, so the folder alone would claim it; the instance name
             // discord_work from its control group has to overrule that.
             RunningApps::Match m;
             m.snap = QStringLiteral("discord");
             m.folder = QStringLiteral("/snap/discord");
             return m;
         }(),
         {},
         true},
        {"an AppImage",
         with(&RunningApps::Match::appImage, QStringLiteral("/h/Applications/Obsidian-1.5.3.AppImage")),
         {311},
         true},
        {"nothing asked", RunningApps::Match{}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<pid_t> pids;
        for (const RunningApps::App& a : running.instances(c.match))
            pids << a.pid;
        // The expected pids are written in ascending order, so sorting keeps the comparison
        // independent of the order in which instances are returned.
        std::sort(pids.begin(), pids.end());
        EXPECT_EQ(pids, c.pids);
        // This is asked of the match alone, without the snapshot, so the answer cannot depend on
        // what happens to be running.
        EXPECT_EQ(c.match.distinct(), c.distinct);
    }
}

// The AppImage runtime names its file by the path the kernel gives it, links resolved, while an
// AppImage manager may keep it behind a linked folder or a link of its own; and another runtime may
// hand on the path it was started by. Either way the running AppImage is the same file.
TEST(RunningApps, AnAppImageIsKnownThroughTheLinksThatLeadToIt)
{
    test::TestHome home;
    // The AppImages are real files on disk, since links can only be resolved to the same file if
    // that file exists.
    const QString real = home.file(QStringLiteral("data/apps/Obsidian-1.5.3.AppImage"));
    const QString linkedFolder = home.symlink(QStringLiteral("Applications"), home.path(QStringLiteral("data/apps")));
    const QString viaFolder = linkedFolder + QStringLiteral("/Obsidian-1.5.3.AppImage");
    // This link differs from its target in file name as well as folder, so comparing names would
    // not be enough to pass.
    const QString viaLink = home.symlink(QStringLiteral(".local/bin/obsidian.AppImage"), real);
    // The neighbour in the same folder guards the other way: sharing a folder must not make two
    // AppImages the same.
    const QString other = home.file(QStringLiteral("data/apps/Other-2.0.AppImage"));

    const struct {
        const char* what;
        QString started; // what the process's APPIMAGE says
        QString known;   // where the installed application was found
        bool runs;
    } cases[] = {
        {"same path", real, real, true},
        {"found through a linked folder, started from its real place", real, viaFolder, true},
        {"found as a link, started from its real place", real, viaLink, true},
        {"started through a linked folder, found at its real place", viaFolder, real, true},
        {"another AppImage of the same folder", real, other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a process table of its own, so pid 411 carries only this row's APPIMAGE.
        // The AppImages and their links stay in the outer home, untouched between cases.
        test::TestHome procHome;
        // The executable lies in a temporary mount that says nothing about where the AppImage is
        // kept. The environment entry is the one link back to the file.
        const QString proc = test::fakeProcess(procHome, {411,
                                                          "/tmp/.mount_ObsidiXyz/obsidian",
                                                          {"/tmp/.mount_ObsidiXyz/obsidian"},
                                                          {},
                                                          {"APPIMAGE=" + c.started},
                                                          {},
                                                          {}});
        RunningApps::Match match;
        match.appImage = c.known;
        // In the second row the process says data/apps/Obsidian-1.5.3.AppImage and the match says
        // Applications/Obsidian-1.5.3.AppImage: different text, but one file once the linked
        // folder is followed.
        EXPECT_EQ(RunningApps::snapshot(proc).runs(match), c.runs);
    }
}
