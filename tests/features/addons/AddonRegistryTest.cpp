// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonScan.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using Entry = AddonScan::PluginKitEntry;

namespace {

// Checks how a pluginkit listing is turned into registry entries, and what the registry reports
// when the tool fails, crashes, hangs or is absent. The first test hands text straight to
// parsePluginKit; the others call pluginKitFxPlugs, which finds a tool through PATH, set up by
// FakeRegistry or written into a test home. The result has two halves: the entries, and a known
// flag that tells an empty registry from one that could not be read. PATH and the TIDORA_FAKE
// variables belong to the whole process, so each block puts back what it changed before the next
// one starts.
std::optional<QString> none()
{
    return std::nullopt;
}

// The name is printed when a row fails. Expected entries stand in listing order, with none() for a
// property the block lacks.
struct ListingCase {
    const char* name;
    QByteArray text;
    QList<Entry> expected;
};

// The fake tool on PATH with a listing, an exit code and the chosen misbehaviour; all undone after.
class FakeRegistry {
public:
    // The variables have to be set before pluginKitFxPlugs starts the tool, since a child process
    // gets its environment at launch. A mode must be one of the names the destructor clears, or it
    // would stay set for later tests.
    FakeRegistry(test::TestHome& h, const QByteArray& listing, int exitCode = 0, const char* mode = nullptr)
    {
        const QString out = h.file(QStringLiteral("pluginkit.txt"), listing);
        qputenv("TIDORA_FAKE_FXPLUG_OUT", QFile::encodeName(out));
        qputenv("TIDORA_FAKE_PLUGINKIT_EXIT", QByteArray::number(exitCode));
        if (mode)
            qputenv(mode, "1");
    }
    ~FakeRegistry()
    {
        // Both mode variables are cleared whether or not one was set; unsetting an absent variable
        // changes nothing.
        for (const char* name : {"TIDORA_FAKE_FXPLUG_OUT", "TIDORA_FAKE_PLUGINKIT_EXIT", "TIDORA_FAKE_PLUGINKIT_HANG",
                                 "TIDORA_FAKE_PLUGINKIT_CRASH"})
            qunsetenv(name);
    }

private:
    // Built before the constructor body and destroyed after the destructor body, so the fake tools
    // outlast the variables that steer them.
    test::FakeTools m_tools;
};

// Two blocks: the first has the + flag and all three properties, the second has no flag and just a
// path. The second is parsed like any other block, but its com.apple. id keeps it out of
// pluginKitFxPlugs.
const QByteArray kListing = "+    com.redgiant.universe.fx(2024.1)\n"
                            "\tPath = /Applications/Red Giant Universe.app/Contents/PlugIns/Universe.appex\n"
                            "\tParent Bundle = /Applications/Red Giant Universe.app\n"
                            "\tParent Name = Red Giant Universe\n"
                            "     com.apple.FinalCut.effects(1.0)\n"
                            "\tPath = /Applications/Final Cut Pro.app/Contents/PlugIns/FX.appex\n";

} // namespace

TEST(AddonRegistry, ListingsAreReadBlockByBlock)
{
    // In the last row the header loses its outer tabs and spaces and its version, which leaves
    // m.n. The property line is trimmed at both ends as well, but one extra space follows "Path =
    // ", so the value is " /a b". The (Beta) row shows that a closing bracket at the end does not
    // turn a property line into a header.
    const QList<ListingCase> cases{
        {"header with flag, tabs and all three properties",
         kListing,
         {{"com.redgiant.universe.fx", "/Applications/Red Giant Universe.app/Contents/PlugIns/Universe.appex",
           QStringLiteral("/Applications/Red Giant Universe.app"), QStringLiteral("Red Giant Universe")},
          {"com.apple.FinalCut.effects", "/Applications/Final Cut Pro.app/Contents/PlugIns/FX.appex", none(), none()}}},
        {"a block without a path is dropped",
         "a.b(1)\n  Parent Name = A\nc.d(2)\n  Path = /p\n",
         {{"c.d", "/p", none(), none()}}},
        {"a value ending in ) is still a property",
         "x.y(1)\n Path = /Apps/Tool (Beta)\n Parent Name = Tool (Beta)\n",
         {{"x.y", "/Apps/Tool (Beta)", none(), QStringLiteral("Tool (Beta)")}}},
        {"a +-only header names the flag", "+(1.0)\n Path = /plus\n", {{"+", "/plus", none(), none()}}},
        {"an empty header opens a block never emitted", " (1.0)\n Path = /lost\n", {}},
        {"no header at all", "Path = /orphan\nParent Name = Nobody\n", {}},
        {"a repeated property keeps its last value",
         "r.s(1)\n Path = /one\n Path = /two\n",
         {{"r.s", "/two", none(), none()}}},
        {"values keep their inner spaces, lines their tabs trimmed",
         "\t m.n(1) \t\n\t\tPath =  /a b  \t\n",
         {{"m.n", " /a b", none(), none()}}},
    };
    for (const ListingCase& c : cases)
        EXPECT_EQ(AddonScan::parsePluginKit(QString::fromUtf8(c.text)), c.expected) << c.name;
}

TEST(AddonRegistry, ToolOutcomes)
{
    {
        test::TestHome h;
        FakeRegistry fake(h, kListing);
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs();
        EXPECT_TRUE(r.known);
        ASSERT_EQ(r.entries.size(), 1) << "com.apple. entries are left out";
        EXPECT_EQ(r.entries[0].id, QStringLiteral("com.redgiant.universe.fx"));
    }
    {
        test::TestHome h;
        // Invalid UTF-8 is replaced, the entry kept.
        FakeRegistry fake(h, QByteArray("v.w(1)\n Path = /bad\xff\xfename\n"));
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs();
        // The checks below compare both ends of the path, so they do not fix how many replacement
        // characters stand for the two bad bytes.
        ASSERT_EQ(r.entries.size(), 1);
        EXPECT_TRUE(r.entries[0].path.startsWith(QStringLiteral("/bad")));
        EXPECT_TRUE(r.entries[0].path.endsWith(QStringLiteral("name")));
    }
    {
        test::TestHome h;
        // The listing is complete and readable, so the exit code 3 alone makes the registry
        // unknown.
        FakeRegistry fake(h, kListing, 3);
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs();
        EXPECT_FALSE(r.known) << "a failing tool proves nothing";
    }
    {
        test::TestHome h;
        FakeRegistry fake(h, kListing, 0, "TIDORA_FAKE_PLUGINKIT_CRASH");
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs();
        EXPECT_FALSE(r.known);
        EXPECT_TRUE(r.entries.isEmpty());
    }
    {
        test::TestHome h;
        FakeRegistry fake(h, kListing, 0, "TIDORA_FAKE_PLUGINKIT_HANG");
        // The limit of 300 ms ends the wait for a tool that does not finish; what was read by then
        // must not be reported as entries.
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs(std::chrono::milliseconds(300));
        EXPECT_FALSE(r.known);
        EXPECT_TRUE(r.entries.isEmpty());
    }
    {
        test::TestHome h;
        const QByteArray oldPath = qgetenv("PATH");
        // PATH names this one directory, which holds no pluginkit. No FakeRegistry is made in this
        // block, as it would provide the tool.
        qputenv("PATH", QFile::encodeName(h.dir(QStringLiteral("empty-bin"))));
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs();
        qputenv("PATH", oldPath);
        EXPECT_TRUE(r.known) << "no registry: nothing is registered";
        EXPECT_TRUE(r.entries.isEmpty());
    }
}

// A tool that is there but cannot be started proves nothing, unlike a machine without the tool: the
// registry is unknown, so nothing a maker left is ticked for the user.
TEST(AddonRegistry, AToolThatIsThereButDoesNotStart)
{
    // Each row fails to start for another reason. With the missing interpreter, the system reports
    // "no such file" although the script exists, so that error alone cannot tell this case from a
    // machine without the tool.
    const struct {
        const char* name;
        QByteArray content;
        QFile::Permissions permissions;
    } cases[] = {
        {"a file without the right to run", "#!/bin/sh\necho x.y\n", QFile::ReadOwner | QFile::WriteOwner},
        {"an executable that is no program", QByteArray(64, '\x7f'), QFile::ReadOwner | QFile::ExeOwner},
        {"a script whose interpreter is missing", "#!/nonexistent/interpreter\n", QFile::ReadOwner | QFile::ExeOwner},
    };
    for (const auto& c : cases) {
        test::TestHome h;
        const QString bin = h.dir(QStringLiteral("bin"));
        const QString tool = h.file(QStringLiteral("bin/pluginkit"), c.content);
        // The rights are set once the content is written. This check comes before PATH is touched,
        // so a failure here leaves PATH as it was.
        ASSERT_TRUE(QFile::setPermissions(tool, c.permissions)) << c.name;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        const AddonScan::Registry r = AddonScan::pluginKitFxPlugs(std::chrono::seconds(5));
        // Restored before the results are checked, so the next row and later tests find the usual
        // PATH.
        qputenv("PATH", oldPath);
        EXPECT_FALSE(r.known) << c.name;
        EXPECT_TRUE(r.entries.isEmpty()) << c.name;
    }
}
