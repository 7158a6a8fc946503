// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "features/extras/FakeTmutil.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

// Checks how ExtraScan turns the outside world into findings: the text and exit status of the Time
// Machine tool, the free-space figures, and the installers lying in given folders. The parsing and
// the subtraction are tested on tables of plain values. The tool is tested through a fake on PATH
// that takes its settings from environment variables, so the scope of each fake decides what the
// next call finds. Throughout, "no answer" is kept apart from "nothing there": the first is an
// empty optional, the second an empty list or 0.
TEST(SnapshotDates, OnlyWholeDateLinesTrimmedInOrder)
{
    // The third listing holds near misses only: a suffix, a one-digit month, a time of five
    // digits, a leading letter and trailing text. Spaces and tabs around a date are trimmed, but a
    // carriage return is not, so that line is dropped.
    const struct {
        const char* listing;
        QStringList dates;
    } cases[] = {
        {"Snapshot dates for all disks:\n2025-01-02-030405\n2025-01-03-040506\n",
         {QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506")}},
        {"   2025-01-02-030405\t \n\n\n", {QStringLiteral("2025-01-02-030405")}},
        {"2025-01-02-030405.local\n2025-1-02-030405\n2025-01-02-03040\nx2025-01-02-030405\n2025-01-02-030405 x", {}},
        {"2025-01-02-030405\r\n", {}},
        {"", {}},
        {"Error: Time Machine is not available\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtraScan::parseSnapshotDates(QString::fromUtf8(c.listing)), c.dates) << c.listing;
}

TEST(PurgeableSpace, ImportantMinusAvailableNeverBelowZero)
{
    // The first row is 60 - 50 = 10 billion bytes; the second would be -10 billion and is held at
    // 0. A missing available figure counts as 0, so 7 stays 7, while a missing important figure
    // gives 0.
    const struct {
        std::optional<qint64> important;
        std::optional<qint64> available;
        qint64 purgeable;
    } cases[] = {
        {60'000'000'000, 50'000'000'000, 10'000'000'000},
        {40'000'000'000, 50'000'000'000, 0},
        {std::nullopt, 50'000'000'000, 0},
        {7, std::nullopt, 7},
        {std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtraScan::purgeable(c.important, c.available), c.purgeable);
    test::TestHome home;
    EXPECT_EQ(ExtraScan::purgeableBytes(), std::nullopt) << "nothing on Linux tells what could be freed on demand";
}

// The runner hands back the status and everything the tool said, errors included; a tool that is
// not there gives (-1, "") and so neither snapshots nor a successful thinning.
TEST(TimeMachineTool, RunnerMergesOutputAndReportsStatus)
{
    // The home outlives both blocks below because the fake keeps its list of dates and its log in
    // it.
    test::TestHome home;
    {
        test::FakeTmutil tmutil(home, {QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506")});
        // The setting stays on for the rest of this block, so the date parsing further down also
        // has to cope with the warning in the text.
        test::FakeTmutil::set("TIDORA_FAKE_TMUTIL_STDERR", "warning: something odd");
        const ExtraScan::ToolOutput listed =
            ExtraScan::run(QString::fromLatin1(ExtraScan::timeMachineTool),
                           {QStringLiteral("listlocalsnapshotdates"), QStringLiteral("/")});
        EXPECT_EQ(listed.status, 0);
        EXPECT_TRUE(listed.text.contains(QStringLiteral("warning: something odd")));
        EXPECT_TRUE(listed.text.contains(QStringLiteral("Snapshot dates for all disks:")));
        EXPECT_EQ(ExtraScan::snapshotDates(),
                  (QStringList{QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506")}));

        // A status other than 0 comes through unchanged instead of being folded into -1.
        EXPECT_EQ(ExtraScan::run(QString::fromLatin1(ExtraScan::timeMachineTool), {QStringLiteral("nonsense")}).status,
                  64);
        tmutil.thinExits(1);
        EXPECT_FALSE(ExtraScan::thinSnapshots());
        // An unanswered listing becomes an empty list here, so it fails the comparison with 2.
        EXPECT_EQ(ExtraScan::snapshotDates().value_or(QStringList()).size(), 2)
            << "a failed thinning leaves the snapshots";
        tmutil.thinExits(0);
        EXPECT_TRUE(ExtraScan::thinSnapshots());
        EXPECT_EQ(ExtraScan::snapshotDates(), QStringList()) << "the tool answered: none left";
        // Both the failed and the successful thinning are logged; the filter leaves out the
        // listings. The log must be read inside this block, since the fake drops the variable with
        // its path when it ends.
        EXPECT_EQ(tmutil.runs().filter(QStringLiteral("thinlocalsnapshots / 999999999999999 4")).size(), 2);
    }
    {
        // The fake without its settings fails as a machine without Time Machine does: no answer, which
        // is not "no snapshots".
        test::FakeTools tools;
        EXPECT_EQ(ExtraScan::snapshotDates(), std::nullopt);
        EXPECT_FALSE(ExtraScan::thinSnapshots());
    }
    EXPECT_EQ(ExtraScan::run(home.path(QStringLiteral("no/such/tool")), {}), ExtraScan::ToolOutput{});
    // Both fakes have gone out of scope by now, so PATH no longer leads to one.
    EXPECT_EQ(ExtraScan::snapshotDates(), std::nullopt) << "no tmutil on this machine's PATH";
    EXPECT_FALSE(ExtraScan::thinSnapshots());
}

// Installer applications by their bundle identifier, firmware files in the update folders, largest
// first and ties in the order found.
TEST(Installers, FoundByIdentifierAndFolderLargestFirst)
{
    test::TestHome home;
    home.app(QStringLiteral("Applications/Install macOS Sonoma.app"),
             QStringLiteral("com.apple.InstallAssistant.macOSSonoma"), {}, QStringLiteral("1.0"), 300'000);
    // The last part of the identifier differs from the one above, so the match cannot rest on the
    // whole string.
    home.app(QStringLiteral("Downloads/Install macOS Ventura.app"), QStringLiteral("com.apple.InstallAssistant.Seed"),
             {}, QStringLiteral("1.0"), 100'000);
    // The rejected applications are larger than the accepted ones, so one let in by mistake would
    // also upset the order.
    home.app(QStringLiteral("Downloads/Other.app"), QStringLiteral("com.example.other"), {}, QStringLiteral("1.0"),
             500'000);
    // The identifier fits, but the upper-case extension keeps it out.
    home.app(QStringLiteral("Downloads/Loud.APP"), QStringLiteral("com.apple.InstallAssistant.Loud"), {},
             QStringLiteral("1.0"), 500'000);
    home.app(QStringLiteral("Downloads/.Hidden.app"), QStringLiteral("com.apple.InstallAssistant.Hidden"), {},
             QStringLiteral("1.0"), 500'000);
    // A folder named like an application but holding only a readme has no identifier to match.
    home.file(QStringLiteral("Downloads/Broken.app/readme"), 4096);
    // Firmware is matched whatever the case of its extension, unlike applications.
    home.file(QStringLiteral("Library/iTunes/iPhone Software Updates/iPhone15,2_17.5_Restore.IPSW"), 100'000);
    home.file(QStringLiteral("Library/iTunes/iPad Software Updates/iPad_16.7_Restore.ipsw"), 700'000);
    home.file(QStringLiteral("Library/iTunes/iPad Software Updates/notes.txt"), 700'000);
    // B is written before A, yet A is expected first: equal sizes follow the order of the search,
    // not of creation.
    home.file(QStringLiteral("Library/iTunes/iPhone Software Updates/B.ipsw"), 50'000);
    home.file(QStringLiteral("Library/iTunes/iPhone Software Updates/A.ipsw"), 50'000);
    // Firmware lying loose in the parent folder is not counted, nor is that in the differently
    // named folder below. At 900'000 bytes either would head the list.
    home.file(QStringLiteral("Library/iTunes/Loose_Restore.ipsw"), 900'000);
    home.file(QStringLiteral("Library/iTunes/Old Updates/x.ipsw"), 900'000);

    const QList<BigInstaller> found =
        ExtraScan::installers({home.path(QStringLiteral("Applications")), home.path(QStringLiteral("Downloads"))},
                              home.path(QStringLiteral("Library/iTunes")));
    QStringList seen;
    // Each finding becomes "name kind path", with kind 0 for an application and 1 for firmware.
    // The extra 1 also cuts the slash after the home folder.
    for (const BigInstaller& i : found)
        seen << QStringLiteral("%1 %2 %3").arg(i.name).arg(int(i.kind)).arg(i.url.mid(home.root().size() + 1));
    // Only the final extension leaves the name: the dot in 17.5 stays.
    EXPECT_EQ(seen,
              (QStringList{
                  QStringLiteral("iPad_16.7_Restore 1 Library/iTunes/iPad Software Updates/iPad_16.7_Restore.ipsw"),
                  QStringLiteral("Install macOS Sonoma 0 Applications/Install macOS Sonoma.app"),
                  QStringLiteral("Install macOS Ventura 0 Downloads/Install macOS Ventura.app"),
                  QStringLiteral("iPhone15,2_17.5_Restore 1 Library/iTunes/iPhone Software Updates/"
                                 "iPhone15,2_17.5_Restore.IPSW"),
                  QStringLiteral("A 1 Library/iTunes/iPhone Software Updates/A.ipsw"),
                  QStringLiteral("B 1 Library/iTunes/iPhone Software Updates/B.ipsw"),
              }));
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(found.size(), 6);
    EXPECT_GT(found[0].size, found[1].size);
    EXPECT_EQ(found[4].size, found[5].size);

    // Folders that do not exist give an empty list, not an error.
    EXPECT_TRUE(
        ExtraScan::installers({home.path(QStringLiteral("Nowhere"))}, home.path(QStringLiteral("Nowhere"))).isEmpty());
}
