// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/Accessible.h"
#include "ui/ScrollAreaAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

using namespace tidora;

class ScrollAreaReading : public tidora::test::UiTest {};

// A reader in another process asks for a child by the index it counted before: a scroll bar that
// went away since leaves that index past the end, and the answer is nothing, never a read past the
// list.
TEST_F(ScrollAreaReading, AnIndexCountedBeforeAScrollBarWentAnswersNothing)
{
    Accessible::install();
    QScrollArea area;
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QLabel(QStringLiteral("rows"));
    content->setMinimumSize(100, 2000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QApplication::processEvents();
    ASSERT_TRUE(area.verticalScrollBar()->isVisible());

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&area);
    ASSERT_TRUE(a);
    EXPECT_TRUE(dynamic_cast<ScrollAreaAccessible*>(a));
    const int counted = a->childCount();
    ASSERT_EQ(counted, 2) << "the viewport and the scroll bar's container";
    for (int i = 0; i < counted; ++i) {
        QAccessibleInterface* child = a->child(i);
        ASSERT_TRUE(child);
        EXPECT_EQ(a->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), a);
    }

    content->setMinimumSize(100, 10);
    content->resize(100, 10);
    area.resize(200, 400);
    QApplication::processEvents();
    ASSERT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(a->childCount(), 1);
    for (int stale : {counted - 1, counted, -1})
        EXPECT_EQ(a->child(stale), nullptr) << stale;
}

// Qt's classes built on a scroll area keep their own interfaces (a list view reads as a list).
TEST_F(ScrollAreaReading, ListViewsKeepTheirOwnInterface)
{
    Accessible::install();
    QListWidget list;
    EXPECT_FALSE(ScrollAreaAccessible::covers(&list));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&list);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::List);

    struct Derived : QScrollArea {};
    Derived derived;
    EXPECT_TRUE(ScrollAreaAccessible::covers(&derived));
    QLabel label;
    EXPECT_FALSE(ScrollAreaAccessible::covers(&label));
}
