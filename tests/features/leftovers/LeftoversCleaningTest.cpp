// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LeftoversCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

#include "LeftoversFixture.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

Orphan orphan(const char* name, int files, int kept, bool selected, bool dataSelected)
{
    return test::sampleOrphan(QStringLiteral("com.gone.") + QString::fromLatin1(name), files, kept, selected,
                              dataSelected);
}

QStringList cleanedUrls(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url;
    return out;
}

} // namespace

// What counts as chosen, what it weighs and what goes: files only while selected, data only while
// its own flag is set; an orphan whose chosen part is empty is not chosen.
TEST(LeftoversCleaning, ChoiceSizeAndTargets)
{
    const struct {
        const char* what;
        Orphan o;
        bool chosen;
        qint64 size;
        int targets;
    } cases[] = {
        {"files", orphan("A", 2, 1, true, false), true, 8192, 2},
        {"data only", orphan("A", 2, 2, false, true), true, 16384, 2},
        {"both", orphan("A", 3, 2, true, true), true, 28672, 5},
        {"nothing", orphan("A", 3, 2, false, false), false, 0, 0},
        {"selected without files", orphan("A", 0, 2, true, false), false, 0, 0},
        {"data chosen without data", orphan("A", 1, 0, false, true), false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeftoversCleaning::isChosen(c.o), c.chosen) << c.what;
        EXPECT_EQ(LeftoversCleaning::chosen({c.o}).size(), c.chosen ? 1 : 0) << c.what;
        EXPECT_EQ(LeftoversCleaning::chosenSize(LeftoversCleaning::chosen({c.o})), c.size) << c.what;
        EXPECT_EQ(LeftoversCleaning::targets(LeftoversCleaning::chosen({c.o})).size(), c.targets) << c.what;
    }
}

TEST(LeftoversCleaning, RequestForTheChosenOrphans)
{
    // Only one orphan's data: one app, as many files as its data holds, and the data warning.
    const Orphan dataOnly = orphan("Chat", 2, 3, false, true);
    CleanRequest r = LeftoversCleaning::request({dataOnly}, [](const QSet<QString>&) {});
    EXPECT_EQ(cleanedUrls(r.targets), cleanedUrls(dataOnly.kept));
    EXPECT_EQ(r.title, L("지운 앱의 흔적 %1$@를 정리할까요?", Fmt::size(3 * 8192)));
    EXPECT_EQ(r.message, L("%1$@개 앱이 남긴 파일 %2$@개를 휴지통으로 옮겨요.", "1", "3"));
    ASSERT_EQ(r.consequences.size(), 2);
    EXPECT_EQ(r.consequences[0].risk, Risk::safe);
    EXPECT_EQ(r.consequences[0].text, L("지금 쓰는 앱에는 아무 영향이 없어요."));
    EXPECT_EQ(r.consequences[1].risk, Risk::check);
    EXPECT_EQ(r.consequences[1].text,
              L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요."));
    EXPECT_EQ(r.symbol, QStringLiteral("app.dashed"));
    EXPECT_EQ(r.historySymbol, QStringLiteral("app.dashed"));
    EXPECT_EQ(r.historyTitle, L("지운 앱 찌꺼기 정리"));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.footnote);
    EXPECT_FALSE(r.preflight);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());

    // Five orphans, files only: per orphan its files then its data, in order; three names and "2 more".
    QList<Orphan> five;
    for (const char* name : {"A", "B", "C", "D", "E"})
        five << orphan(name, 1, 1, true, name == QByteArray("C"));
    r = LeftoversCleaning::request(five, [](const QSet<QString>&) {});
    EXPECT_EQ(r.historyDetail, L("%1$@ 외 %2$@개", "Gone · A, Gone · B, Gone · C", "2"));
    EXPECT_EQ(r.targets.size(), 6);
    EXPECT_EQ(r.targets[2].url, five[2].files[0].url);
    EXPECT_EQ(r.targets[3].url, five[2].kept[0].url);
    EXPECT_EQ(r.consequences.size(), 2);
    five[2].dataSelected = false;
    EXPECT_EQ(LeftoversCleaning::request(five, [](const QSet<QString>&) {}).consequences.size(), 1)
        << "files alone are safe";
}
