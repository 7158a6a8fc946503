// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppLanguage.h"
#include "features/largefiles/LargeFileList.h"
#include "features/largefiles/LargeFileRow.h"
#include "ui/Motion.h"

#include "support/ClippedText.h"
#include "support/ScreenLanguages.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

LargeFile unusedFile(const QString& name, int daysUnused)
{
    LargeFile f;
    f.url = QStringLiteral("/home/u/Movies/") + name;
    f.kind = QStringLiteral("QuickTime");
    f.size = 700'000'000;
    f.created = QDateTime(QDate(2025, 12, 28), QTime(12, 0));
    f.lastUsed = QDateTime::currentDateTime().addDays(-daysUnused);
    return f;
}

} // namespace

// The date columns and their headings show whole in every language, at the narrowest window for
// each text size: the relative times ("for 9 måneder siden", "на прошлой неделе") run far longer
// than the Korean the columns were first sized for.
TEST(LargeFileColumns, DatesAndHeadingsAreNeverCutInAnyLanguage)
{
    test::TestHome home;
    Motion::setEnabled(false);
    for (const AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        for (const bool large : {false, true}) {
            const QString code = AppLanguages::code(language);
            SCOPED_TRACE(code.toStdString() + (large ? " large" : ""));
            test::useLargeText(large);
            test::useTables(code);
            auto* list = new LargeFileList;
            list->setFiles({unusedFile(QStringLiteral("a.mov"), 9), unusedFile(QStringLiteral("b.mov"), 280),
                            unusedFile(QStringLiteral("c.mov"), 800)},
                           700'000'000, false);
            EXPECT_EQ(test::clippedIn(list, large ? 900 : 760), "");
        }
    }
    test::useLargeText(false);
    test::useTables(QStringLiteral("ko"));
    Motion::setEnabled(true);
}
