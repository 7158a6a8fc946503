// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonScan.h"

#include "core/Fmt.h"
#include "core/Localization.h"

#include "AddonFixture.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace tidora;
using Level = TemplateIssue::Level;
using test::addonPlaces;

namespace {

// Lays out template folders in a temporary home, has them read into trees and compares the
// findings drawn from those trees. Reading and diagnosing are separate steps: the user's and the
// all-users trees are read first, then handed to the diagnosis with plug-in names and registry
// entries. Titles are looked up through the same translation call as the code under test, so both
// sides must run under the same tables. Two special readers stand in for the plain one, to refuse
// a folder or to count how often each is opened.
const QString kLoc = QStringLiteral("Movies/Motion Templates.localized");
const QString kPlain = QStringLiteral("Movies/Motion Templates");

// Just the level and title of an issue, so that a whole list can be compared at once, order
// included. Paths, details and fixes are checked separately.
struct Finding {
    Level level;
    QString title;
    bool operator==(const Finding&) const = default;
};

// Lets a failed list comparison print readable entries; the level shows as its number.
std::ostream& operator<<(std::ostream& os, const Finding& f)
{
    return os << int(f.level) << " " << f.title.toStdString();
}

QList<Finding> findingsOf(const QList<TemplateIssue>& issues)
{
    QList<Finding> out;
    for (const TemplateIssue& i : issues)
        out.append({i.level, i.title});
    return out;
}

// Gives the first issue with this title, as a pointer into the caller's list, which must stay
// alive and unchanged while it is used. A missing title records a failure but doesn't stop the
// test, so callers assert on the pointer before reading it.
const TemplateIssue* findIssue(const QList<TemplateIssue>& issues, const QString& title)
{
    for (const TemplateIssue& i : issues)
        if (i.title == title)
            return &i;
    ADD_FAILURE() << "no finding " << qPrintable(title);
    return nullptr;
}

// Reads both trees and diagnoses them in one go. The defaults leave out plug-ins and registry
// entries, so a test that passes only a home gets findings about folders alone.
QList<TemplateIssue> diagnoseHome(const test::TestHome& h, const QStringList& pluginNames = {},
                                  const QList<AddonScan::PluginKitEntry>& missing = {},
                                  const DirReader* reader = nullptr)
{
    const AddonScan::TemplateTrees trees = AddonScan::readTemplateTrees(addonPlaces(h), reader);
    return AddonScan::diagnose(trees.user, pluginNames, missing, trees.system);
}

/// The real system calls, counting how often each folder is opened.
class CountingReader : public LinuxDirReader {
public:
    int openDir(int parentFd, const char* name, std::string_view path) const override
    {
        {
            // The inner braces release the lock before the real open, so threads don't wait on
            // each other's disk access. The count goes up before the call, so an open that fails
            // is counted as well.
            std::lock_guard guard(m_lock);
            ++m_opens[QString::fromUtf8(path.data(), qsizetype(path.size()))];
        }
        return LinuxDirReader::openDir(parentFd, name, path);
    }
    // Returns a copy made under the lock, so the caller can walk it without holding the lock.
    std::map<QString, int> opens() const
    {
        std::lock_guard guard(m_lock);
        return m_opens;
    }

private:
    // Mutable because openDir is const in the base class, yet has to count.
    mutable std::mutex m_lock;
    mutable std::map<QString, int> m_opens;
};

} // namespace

// Puts the faults side by side in one home and compares the full list, so a missing finding, an
// extra one or a changed order all fail. The sound folders among them must stay silent.
TEST(AddonDiagnosis, EveryLayoutFaultInItsOrder)
{
    test::TestHome h;
    // First location: fine templates, a theme level, and each fault once.
    h.file(kLoc + QStringLiteral("/Titles.localized/Good/Lower/Lower.moti"));
    h.file(kLoc + QStringLiteral("/Titles.localized/Good/Theme/Lower/Lower.moti"));
    // The template sits straight in the folder below the kind, so the category level is missing.
    h.file(kLoc + QStringLiteral("/Titles.localized/Solo/Solo.moti"));
    h.file(kLoc + QStringLiteral("/Titles.localized/Loose.moti"));
    // Repeats the kind's name inside the kind folder. This and the copied template folder on the
    // next line are reported as one level too many, not as deep templates.
    h.file(kLoc + QStringLiteral("/Titles.localized/Titles/Cat/T/T.moti"));
    h.file(kLoc + QStringLiteral("/Titles.localized/Motion Templates copy/Cat/T/T.moti"));
    h.file(kLoc + QStringLiteral("/Titles.localized/Wrong/T/effect.moef"));
    // Four folders lie between the kind and the file, one more than category, theme and template
    // allow. Deep B is made before Deep A, so the sorted names in the finding can't come from
    // creation order.
    h.file(kLoc + QStringLiteral("/Generators.localized/Deep B/a/b/c/x.motn"));
    h.file(kLoc + QStringLiteral("/Generators.localized/Deep A/a/b/c/d/x.motn"));
    h.file(kLoc + QStringLiteral("/Generators.localized/Theme/a/b/x.motn")); // category, theme, template: fine
    h.file(kLoc + QStringLiteral("/Generators.localized/Fine/T/x.motn"));
    h.file(kLoc + QStringLiteral("/Compositions.localized/Cat/T/x.moti"));
    // Media is empty as well but isn't counted: the finding names Swipe alone.
    h.dir(kLoc + QStringLiteral("/Transitions.localized/Cut Off/Media"));
    h.dir(kLoc + QStringLiteral("/Transitions.localized/Cut Off/Swipe"));
    // The name begins like its empty neighbour's. A comparison by plain text prefix would take
    // this template as lying in Swipe and miss the empty folder.
    h.file(kLoc + QStringLiteral("/Transitions.localized/Cut Off/Swipe Done/Swipe.motr"));
    // Flat is already reported for its missing category, and the empty folder inside it doesn't
    // raise the count of empty folders, which stays at 1.
    h.dir(kLoc + QStringLiteral("/Transitions.localized/Flat/Empty Too"));
    h.file(kLoc + QStringLiteral("/Transitions.localized/Flat/flat.motr"));
    h.file(kLoc + QStringLiteral("/titles/Cat/T/T.moti"));
    // Second location: one more problem, produced late.
    h.file(kPlain + QStringLiteral("/Effects.localized/Late.moef"));

    const QList<TemplateIssue> issues = diagnoseHome(h);
    // Problems come first, then warnings, then notes. Among the problems, those of the first
    // location precede the one from the second. Both deep templates share a single entry with the
    // count 2.
    const QList<Finding> expected{
        {Level::problem, L("폴더 이름이 달라요: %1$@", QStringLiteral("titles"))},
        {Level::problem, L("카테고리 폴더가 빠졌어요: %1$@", QStringLiteral("Flat"))},
        {Level::problem, L("카테고리 폴더가 빠졌어요: %1$@", QStringLiteral("Loose.moti"))},
        {Level::problem, L("카테고리 폴더가 빠졌어요: %1$@", QStringLiteral("Solo"))},
        {Level::problem, L("다른 종류의 템플릿이 섞여 있어요 (%1$@개)", QStringLiteral("1"))},
        {Level::problem, L("카테고리 폴더가 빠졌어요: %1$@", QStringLiteral("Late.moef"))},
        {Level::warning, L("템플릿 폴더가 두 개 있어요")},
        {Level::warning, L("비어 있는 템플릿 폴더 %1$@개", QStringLiteral("1"))},
        {Level::warning, L("폴더가 한 겹 더 들어갔어요: %1$@", QStringLiteral("Motion Templates copy"))},
        {Level::warning, L("폴더가 한 겹 더 들어갔어요: %1$@", QStringLiteral("Titles"))},
        {Level::info, L("깊이 들어 있는 템플릿 %1$@개", QStringLiteral("2"))},
    };
    EXPECT_EQ(findingsOf(issues), expected);

    const TemplateIssue* misnamed = findIssue(issues, expected[0].title);
    ASSERT_TRUE(misnamed);
    EXPECT_EQ(misnamed->fix, L("이름을 정확히 ‘%1$@’로 바꾸세요. 대소문자와 ‘.localized’까지 같아야 해요.",
                               QStringLiteral("Titles.localized")));
    // The detail shortens the home folder to a tilde for display, while the urls checked below
    // hold full paths.
    EXPECT_EQ(misnamed->detail, QStringLiteral("~/") + kLoc + QStringLiteral("/titles"));
    const TemplateIssue* solo = findIssue(issues, expected[3].title);
    ASSERT_EQ(expected[3].title, L("카테고리 폴더가 빠졌어요: %1$@", QStringLiteral("Solo")));
    ASSERT_TRUE(solo);
    EXPECT_EQ(solo->detail, L("%1$@ › %2$@ · 템플릿 %3$@개", QStringLiteral("Titles.localized"), QStringLiteral("Solo"),
                              QStringLiteral("1")));
    EXPECT_EQ(solo->urls, QStringList{h.path(kLoc + QStringLiteral("/Titles.localized/Solo"))});
    const TemplateIssue* mixed = findIssue(issues, expected[4].title);
    ASSERT_TRUE(mixed);
    // The kind named is that of the stray file, taken from its moef ending, and the folder is the
    // one it was found in.
    EXPECT_EQ(mixed->detail, L("%1$@ 파일이 %2$@ 안에 있어요", L("이펙트"), QStringLiteral("Titles.localized")));
    EXPECT_TRUE(mixed->fix.contains(QStringLiteral("Effects.localized")));
    const TemplateIssue* empty = findIssue(issues, expected[7].title);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->detail, QStringLiteral("Cut Off › Swipe"));
    const TemplateIssue* deep = findIssue(issues, expected[10].title);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->detail, L("%1$@ › %2$@", QStringLiteral("Generators.localized"), QStringLiteral("Deep A, Deep B")));
    EXPECT_EQ(deep->urls.size(), 2);
    const TemplateIssue* two = findIssue(issues, expected[6].title);
    EXPECT_EQ(issues[6].title, two->title) << "the first warning";
    ASSERT_TRUE(two);
    // Both locations are listed, the localized one first.
    EXPECT_EQ(two->urls, (QStringList{h.path(kLoc), h.path(kPlain)}));
}

TEST(AddonDiagnosis, StrayFoldersDirectlyInTheTemplateFolder)
{
    test::TestHome h;
    // The template lies several folders down, yet the finding names the top folder, Packs.
    h.file(kLoc + QStringLiteral("/Packs/Vendor/Pack/T/T.moef"));
    // A folder without any template is none of the diagnosis's business and gives no finding.
    h.file(kLoc + QStringLiteral("/Notes/readme.txt"));
    // Templates under a dot folder don't count, whether that folder is at the top or, as on the
    // next line, inside an ordinary one.
    h.file(kLoc + QStringLiteral("/.hidden/x/T.moef"));
    h.file(kLoc + QStringLiteral("/Hidden Inside/.cache/T.moef"));
    h.file(kLoc + QStringLiteral("/Titles.localized"), 10); // a kind folder that is a file
    const QList<TemplateIssue> issues = diagnoseHome(h);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].title, L("종류 폴더 밖에 있는 템플릿: %1$@", QStringLiteral("Packs")));
    EXPECT_EQ(issues[0].urls, QStringList{h.path(kLoc + QStringLiteral("/Packs"))});
}

TEST(AddonDiagnosis, MixedFilesListThreeFoldersInPathOrder)
{
    test::TestHome h;
    // Created out of order on purpose, so the sorted result can't come from the order of creation.
    for (const char* folder : {"D", "B", "C", "A"})
        h.file(kLoc + QStringLiteral("/Titles.localized/Cat/") + QLatin1String(folder) + QStringLiteral("/x.motn"));
    const QList<TemplateIssue> issues = diagnoseHome(h);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].title, L("다른 종류의 템플릿이 섞여 있어요 (%1$@개)", QStringLiteral("4")));
    const QString cat = h.path(kLoc + QStringLiteral("/Titles.localized/Cat")) + QLatin1Char('/');
    // All four files are counted in the title, but only the first three folders by path are
    // listed, so D is left out.
    EXPECT_EQ(issues[0].urls, (QStringList{cat + "A", cat + "B", cat + "C"}));
}

// A template file lying directly in a kind folder of another kind is mixed as much as one inside a
// category, and counts even when it is the only one.
TEST(AddonDiagnosis, LooseFilesOfAnotherKindCountAsMixed)
{
    const QString titles = kLoc + QStringLiteral("/Titles.localized/");
    // The kind in the detail is that of the first mixed file by path. Aura.moef sorts before
    // Cat/T/Wipe.motr and gives the effect kind; Zoom.moef sorts after it, so the transition
    // decides.
    const struct {
        const char* what;
        QStringList files;
        int mixed; // 0: no mixed-kinds finding
        QString firstKind;
    } cases[] = {
        {"only a loose effect", {titles + "Glow.moef"}, 1, L("이펙트")},
        {"loose and in a category", {titles + "Aura.moef", titles + "Cat/T/Wipe.motr"}, 2, L("이펙트")},
        {"the first by path decides the kind", {titles + "Zoom.moef", titles + "Cat/T/Wipe.motr"}, 2, L("트랜지션")},
        {"a loose file of the folder's own kind", {titles + "Lower.moti"}, 0, {}},
        {"compositions hold any kind", {kLoc + "/Compositions.localized/Glow.moef"}, 0, {}},
    };
    for (const auto& c : cases) {
        // A new home for each case, so files of an earlier one can't add to the count.
        test::TestHome h;
        for (const QString& f : c.files)
            h.file(f);
        const QList<TemplateIssue> issues = diagnoseHome(h);
        const auto mixedTitle = [](int n) {
            return L("다른 종류의 템플릿이 섞여 있어요 (%1$@개)", QString::number(n));
        };
        const TemplateIssue* found = nullptr;
        for (const TemplateIssue& i : issues)
            for (int n = 1; n <= 3; ++n)
                if (i.title == mixedTitle(n))
                    found = &i;
        if (c.mixed == 0) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->title, mixedTitle(c.mixed)) << c.what;
        EXPECT_EQ(found->level, Level::problem) << c.what;
        EXPECT_EQ(found->detail, L("%1$@ 파일이 %2$@ 안에 있어요", c.firstKind, QStringLiteral("Titles.localized")))
            << c.what;
    }
}

TEST(AddonDiagnosis, AFolderThatCannotBeListedIsNotEmpty)
{
    test::TestHome h;
    h.dir(kLoc + QStringLiteral("/Titles.localized/Cat/Locked"));
    h.dir(kLoc + QStringLiteral("/Titles.localized/Cat/Open"));
    test::FaultyDirReader reader;
    // The refusal comes from the reader and not from file permissions, which wouldn't stop a test
    // run as root.
    reader.refuse(h.path(kLoc + QStringLiteral("/Titles.localized/Cat/Locked")), EACCES);
    const QList<TemplateIssue> issues = diagnoseHome(h, {}, {}, &reader);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].title, L("비어 있는 템플릿 폴더 %1$@개", QStringLiteral("1")));
    // Only the folder that was listed and found empty is named. What Locked holds is unknown, so
    // calling it empty could lead someone to delete templates.
    EXPECT_EQ(issues[0].urls, QStringList{h.path(kLoc + QStringLiteral("/Titles.localized/Cat/Open"))});
    // Shows that Locked was really tried, and tried once. Without this the test would also pass if
    // the folder were never visited.
    EXPECT_EQ(reader.refusals(), 1);
}

TEST(AddonDiagnosis, RegistryPluginsAndTheAllUsersFolder)
{
    test::TestHome h;
    // The first entry has a display name, the second doesn't and is therefore titled with its
    // identifier.
    const QList<AddonScan::PluginKitEntry> missing{
        {QStringLiteral("com.acme.fx"), QStringLiteral("/Applications/Acme.app/X.appex"), std::nullopt,
         QStringLiteral("Acme")},
        {QStringLiteral("com.other.fx"), QStringLiteral("/gone/Y.appex"), std::nullopt, std::nullopt},
    };
    QStringList plugins;
    for (int i = 1; i <= 10; ++i)
        plugins << QStringLiteral("Plug %1").arg(i);
    // No user template folder: only these findings can appear.
    QList<TemplateIssue> issues = diagnoseHome(h, plugins, missing);
    ASSERT_EQ(issues.size(), 3);
    EXPECT_EQ(issues[0].title, L("앱은 없는데 등록만 남은 플러그인: %1$@", QStringLiteral("Acme")));
    EXPECT_EQ(issues[0].detail, QStringLiteral("/Applications/Acme.app/X.appex"));
    EXPECT_EQ(issues[1].title, L("앱은 없는데 등록만 남은 플러그인: %1$@", QStringLiteral("com.other.fx")));
    EXPECT_EQ(issues[2].title, L("이펙트 플러그인이 설치돼 있어요 (%1$@개)", QStringLiteral("10")));
    // The title gives the full number, 10, while the detail uses the list shortened with a limit
    // of 4.
    EXPECT_EQ(issues[2].detail, Fmt::list(plugins, 4));
    EXPECT_EQ(issues[2].level, Level::info);

    // The same template under the user's and the all-users folder.
    h.file(kLoc + QStringLiteral("/Titles.localized/Cat/T/Same.moti"));
    const QString sys = QStringLiteral("sys/Library/Application Support/Final Cut Pro/Templates.localized");
    // Differs from the user's file only in case and must still match. The returned path is kept
    // because the finding points to the all-users copy, not to the user's own.
    const QString dup = h.file(sys + QStringLiteral("/Titles.localized/Cat/T/SAME.moti"));
    h.file(sys + QStringLiteral("/Titles.localized/Cat/T/Other.moti"));
    issues = diagnoseHome(h);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].title, L("같은 이름의 템플릿이 두 곳에 있어요 (%1$@개)", QStringLiteral("1")));
    EXPECT_EQ(issues[0].detail, QStringLiteral("SAME.moti"));
    EXPECT_EQ(issues[0].urls, QStringList{dup});
}

// Sizes, counts and findings come from one reading of each template folder, the all-users one
// included; the files compared across the two are every template file that reading saw.
TEST(AddonDiagnosis, OneReadingOfEachTemplateFolderServesTheWholeScan)
{
    test::TestHome h;
    // One template in each kind of place: the top folder, loose in a kind folder, in its proper
    // place, in a stray folder and under a misnamed kind. The tree must report them all, even
    // those that count as faults.
    const QStringList mine{
        h.file(kLoc + QStringLiteral("/Root.moti")),
        h.file(kLoc + QStringLiteral("/Effects.localized/KindLoose.moef")),
        h.file(kLoc + QStringLiteral("/Titles.localized/Cat/T/Same.moti")),
        h.file(kLoc + QStringLiteral("/Packs/P/Stray.moef")),
        h.file(kLoc + QStringLiteral("/titles/C/T/Loose.moti")),
    };
    // Neither this picture nor the template in the hidden folder below may appear among the
    // template files.
    h.file(kLoc + QStringLiteral("/Titles.localized/Cat/T/Media/clip.png"));
    h.file(kLoc + QStringLiteral("/Titles.localized/Cat/.hidden/Hidden.moti"));
    const QString sys = QStringLiteral("sys/Library/Application Support/Final Cut Pro/Templates.localized");
    // Each matches one of the user's files by name without regard to case, though some lie in
    // other folders: Packs/P/Stray.moef pairs with Extras/X/stray.moef. Only the file name is
    // compared, not the path.
    const QStringList twins{
        h.file(sys + QStringLiteral("/ROOT.moti")),
        h.file(sys + QStringLiteral("/Effects.localized/kindloose.moef")),
        h.file(sys + QStringLiteral("/Extras/X/stray.moef")),
        h.file(sys + QStringLiteral("/Titles.localized/Cat/T/SAME.moti")),
        h.file(sys + QStringLiteral("/Titles.localized/Cat/U/LOOSE.moti")),
    };
    // Its namesake on the user's side is in a hidden folder and was never collected, so it makes
    // no sixth pair.
    h.file(sys + QStringLiteral("/Titles.localized/Cat/V/hidden.moti"));
    h.file(sys + QStringLiteral("/Titles.localized/Cat/W/Other.moti"));

    CountingReader reader;
    const AddonScan::TemplateTrees trees = AddonScan::readTemplateTrees(addonPlaces(h), &reader);
    ASSERT_EQ(trees.user.size(), 1);
    QStringList sorted = mine;
    std::sort(sorted.begin(), sorted.end());
    // Compared without sorting the result, so templateFiles must itself return the paths in order.
    EXPECT_EQ(trees.user[0].templateFiles(), sorted);
    // Works from the trees alone; the counting reader isn't passed on.
    const QList<TemplateIssue> issues = AddonScan::diagnose(trees.user, {}, {}, trees.system);

    const TemplateIssue* same =
        findIssue(issues, L("같은 이름의 템플릿이 두 곳에 있어요 (%1$@개)", QStringLiteral("5")));
    ASSERT_TRUE(same);
    sorted = twins;
    std::sort(sorted.begin(), sorted.end());
    // Five pairs are counted but three paths listed, the first by full path: those in
    // Effects.localized and Extras, then ROOT.moti.
    EXPECT_EQ(same->urls, sorted.mid(0, 3));
    const std::map<QString, int> opens = reader.opens();
    // The loop below only sees folders that were opened, so it would pass even if the all-users
    // tree had been skipped.
    EXPECT_TRUE(opens.count(h.path(sys + QStringLiteral("/Titles.localized/Cat")))) << "the all-users folder is read";
    // A second listing of a folder through this reader, say one for sizes and another for
    // findings, would show up here as 2.
    for (const auto& [path, times] : opens)
        EXPECT_EQ(times, 1) << qPrintable(path);
}
