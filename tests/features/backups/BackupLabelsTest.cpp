// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupLabels.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/backups/BackupsCleaning.h"

#include "BackupSamples.h"

#include <gtest/gtest.h>

using namespace tidora;

using test::sampleBackup;

// The old-backup mark counts whole calendar months in the local calendar.
TEST(BackupLabels, StaleAfterSixWholeCalendarMonths)
{
    // A fixed time keeps the cases independent of the day they run. Six months before 28 August
    // 2025, 12:00 is 28 February, 12:00. A backup from that very minute is already stale, while
    // one from 12:01 is not.
    const QDateTime now(QDate(2025, 8, 28), QTime(12, 0));
    // A backup without a date counts as stale, since nothing shows that it is recent. One dated in
    // the future does not.
    const struct {
        const char* what;
        std::optional<QDateTime> last;
        bool stale;
    } cases[] = {
        {"exactly six months", QDateTime(QDate(2025, 2, 28), QTime(12, 0)), true},
        {"a day short", QDateTime(QDate(2025, 3, 1), QTime(12, 0)), false},
        {"a minute short", QDateTime(QDate(2025, 2, 28), QTime(12, 1)), false},
        {"years back", QDateTime(QDate(2019, 1, 1), QTime(0, 0)), true},
        {"last week", now.addDays(-7), false},
        {"in the future", now.addMonths(8), false},
        {"no date", std::nullopt, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupLabels::isStale(sampleBackup("x", "iPhone", "", c.last), now), c.stale) << c.what;
}

// The version part brings its own separator, " · iOS 15.0", and is empty when no version is known,
// so no stray dot or space remains. Only an iPad gets the "ipad" symbol; the other products here,
// the watch among them, share "iphone".
TEST(BackupLabels, DetailsLineAndSymbol)
{
    const QDateTime day(QDate(2024, 3, 5), QTime(9, 30));
    // The expected date comes from the shared formatter, so the test does not depend on how a
    // locale writes it.
    const QString date = Fmt::formatters().date(day);
    const struct {
        DeviceBackup b;
        QString details;
        const char* symbol;
    } cases[] = {
        {sampleBackup("a", "iPhone", "17.5.1", day), L("%1$@%2$@ · 마지막 백업 %3$@", "iPhone", " · iOS 17.5.1", date),
         "iphone"},
        {sampleBackup("b", "iPad", "", day), L("%1$@%2$@ · 마지막 백업 %3$@", "iPad", "", date), "ipad"},
        {sampleBackup("c", "기기", "", std::nullopt), L("%1$@%2$@ · 마지막 백업 %3$@", "기기", "", L("기록 없음")),
         "iphone"},
        {sampleBackup("d", "iPod touch", "15.0", day),
         L("%1$@%2$@ · 마지막 백업 %3$@", "iPod touch", " · iOS 15.0", date), "iphone"},
        {sampleBackup("e", "Apple Watch", "", day), L("%1$@%2$@ · 마지막 백업 %3$@", "Apple Watch", "", date),
         "iphone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b.deviceName.toStdString());
        EXPECT_EQ(BackupLabels::details(c.b), c.details);
        EXPECT_EQ(BackupLabels::symbol(c.b), QString::fromUtf8(c.symbol));
    }
    // The table builds its expectations with L(), the same way the text is looked up. This line
    // compares with a text put together by hand, so a mistake in filling the placeholders cannot
    // hide on both sides.
    EXPECT_EQ(BackupLabels::details(sampleBackup("b", "iPad", "", day)), QStringLiteral("iPad · 마지막 백업 ") + date);
}

TEST(BackupsCleaning, OneCheckConsequencePerBackupAndTheNamesAsHistory)
{
    const QDateTime day(QDate(2024, 3, 5), QTime(9, 30));
    // The three backups cover a known version and date, a missing date, and an unknown product.
    // Their sizes add up to the 10,000,000 expected in the message.
    const QList<DeviceBackup> chosen{sampleBackup("Mina's iPhone", "iPhone", "17.5", day, 6'000'000),
                                     sampleBackup("Old iPad", "iPad", "", std::nullopt, 3'000'000),
                                     sampleBackup("기기 1", "기기", "", day, 1'000'000)};
    QSet<QString> completed;
    // The callback only stores what it is given. It should run when onComplete is called at the
    // end, not while the request is being built.
    const CleanRequest r = BackupsCleaning::request(chosen, [&](const QSet<QString>& moved) { completed = moved; });

    ASSERT_EQ(r.consequences.size(), 3);
    // Runs parallel to the chosen backups. The second has no date, so its consequence must use the
    // text for a missing record.
    const QStringList dates{Fmt::formatters().date(day), L("기록 없음"), Fmt::formatters().date(day)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.consequences[i].risk, Risk::check);
        EXPECT_EQ(r.consequences[i].text,
                  L("%1$@: %2$@ 백업으로 복원할 수 없게 돼요.", chosen[i].deviceName, dates[i]));
    }
    ASSERT_EQ(r.targets.size(), 3);
    // The targets keep the order of the backups, and none is tied to another target or to a path,
    // so each can be moved on its own.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.targets[i].url, chosen[i].url);
        EXPECT_EQ(r.targets[i].size, chosen[i].size);
        EXPECT_FALSE(r.targets[i].dependsOn || r.targets[i].sameContentAs || r.targets[i].requiresPath);
    }
    EXPECT_EQ(r.title, L("iPhone 백업 %1$@개를 지울까요?", "3"));
    EXPECT_EQ(r.message,
              L("총 %1$@를 휴지통으로 옮겨요. 휴지통을 비우기 전까지는 되돌릴 수 있어요.", Fmt::size(10'000'000)));
    EXPECT_EQ(r.footnote, L("iPhone 자체와 iCloud 백업에는 아무 영향이 없어요."));
    EXPECT_EQ(r.symbol, QStringLiteral("iphone"));
    EXPECT_FALSE(r.icon);
    EXPECT_EQ(r.historySymbol, QStringLiteral("iphone"));
    EXPECT_EQ(r.historyTitle, L("iPhone 백업 정리"));
    EXPECT_EQ(r.historyDetail, QStringLiteral("Mina's iPhone, Old iPad, 기기 1")) << "every name, however many";
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.preflight);
    EXPECT_FALSE(r.preflightQuits);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());
    // Only one of the three is reported as moved. The callback must receive just that set, not
    // every backup that was chosen.
    r.onComplete({chosen[0].url});
    EXPECT_EQ(completed, QSet<QString>{chosen[0].url});
}
