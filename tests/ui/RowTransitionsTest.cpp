// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/RowTransitions.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

using namespace tidora;

class RowTransitionsTest : public tidora::test::UiTest {};

// A list keeps its rows in a layout nested in its own; a leaving row must give up its place at
// once, not when it is finally deleted.
TEST_F(RowTransitionsTest, ALeavingRowLeavesANestedLayoutAtOnce)
{
    for (const bool motion : {false, true}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        Motion::setEnabled(motion);
        QWidget list;
        auto* outer = new QVBoxLayout(&list);
        auto* rows = new QVBoxLayout;
        outer->addLayout(rows);
        auto* leaving = new QWidget;
        rows->addWidget(leaving);
        rows->addWidget(new QWidget);
        list.show();
        QPointer<QWidget> watch(leaving);
        RowTransitions::leave(leaving);
        EXPECT_EQ(rows->count(), 1);
        EXPECT_NE(rows->itemAt(0)->widget(), leaving);
        EXPECT_TRUE(watch) << "deleted only later, after its exit";
    }
    Motion::setEnabled(false);
}
