// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace tidora;

TEST(Placeholders, FillTable)
{
    // Numbered placeholders count from 1 and may swap the order, while a bare %@ takes the values
    // in turn. A number beyond the values, such as %3$@ with one value, leaves nothing.
    const struct {
        const char* format;
        QStringList values;
        const char* expected;
    } cases[] = {
        {"%1$@개 항목", {"3"}, "3개 항목"},
        {"%2$@ 다음 %1$@", {"a", "b"}, "b 다음 a"},
        {"%1$@ / %2$@", {"%2$@", "x"}, "%2$@ / x"}, // a value is never substituted again
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"100%% done", {"x"}, "100% done"},
        {"trailing %", {"x"}, "trailing %"},
        {"%3$@", {"a"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.format), c.values), QString::fromUtf8(c.expected)) << c.format;
}

TEST(Placeholders, TextWithoutValuesKeepsItsPercentSigns)
{
    EXPECT_EQ(L("50% 완료"), QStringLiteral("50% 완료"));
    // Without values the text is not filled in at all; fillPlaceholders() would have dropped a
    // placeholder that has no value.
    EXPECT_EQ(L("%1$@ 남음"), QStringLiteral("%1$@ 남음"));
}
