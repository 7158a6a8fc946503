// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashCanGeometry.h"

#include <gtest/gtest.h>

using namespace tidora;
namespace G = TrashCanGeometry;

namespace {
// The overview card's drawing: 46 wide, 52.9 high, placed somewhere inside its frame.
const QRectF kFrame(4, 0.55, 46, 46 * 1.15);
// One grid unit in drawing coordinates: the can is drawn on a grid 100 wide, and 46 / 100 = 0.46.
// Its height of 52.9 is then 115 units.
constexpr qreal kUnit = 0.46;

// Compares the four edges, since the paths reach them through rounding and an exact comparison
// could fail.
void expectNear(const QRectF& got, const QRectF& want)
{
    EXPECT_NEAR(got.left(), want.left(), 1e-6);
    EXPECT_NEAR(got.top(), want.top(), 1e-6);
    EXPECT_NEAR(got.right(), want.right(), 1e-6);
    EXPECT_NEAR(got.bottom(), want.bottom(), 1e-6);
}

QRectF units(qreal x1, qreal y1, qreal x2, qreal y2)
{
    return {QPointF(kFrame.left() + x1 * kUnit, kFrame.top() + y1 * kUnit),
            QPointF(kFrame.left() + x2 * kUnit, kFrame.top() + y2 * kUnit)};
}
} // namespace

TEST(TrashCanGeometry, PartsSitOnTheGridOfTheFrame)
{
    expectNear(G::bodyPath(kFrame).boundingRect(), units(22, 34, 78, 111));
    expectNear(G::lidPlate(kFrame).boundingRect(), units(16, 22, 84, 31));
    expectNear(G::handle(kFrame).boundingRect(), units(40, 15, 60, 22));
    const QList<QLineF> ribs = G::ribs(kFrame);
    ASSERT_EQ(ribs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The ribs stand at 38, 50 and 62. Each gives a rectangle without width, which still has
        // four edges to compare.
        expectNear(QRectF(ribs[i].p1(), ribs[i].p2()), units(38 + 12 * i, 46, 38 + 12 * i, 98));
    }
    EXPECT_NEAR(G::lidPivot(kFrame).y(), kFrame.top() + 27.6 * kUnit, 1e-9);
    // The body's bottom corners are curves: the outline passes (65, 111), not the corner (72.5, 111).
    EXPECT_FALSE(G::bodyPath(kFrame).contains(kFrame.topLeft() + QPointF(72.3, 110.8) * kUnit));
    EXPECT_TRUE(G::bodyPath(kFrame).contains(kFrame.topLeft() + QPointF(50, 110.5) * kUnit));
}

TEST(TrashCanGeometry, FillClippedToTheBodyRisesWithTheLevel)
{
    const QPainterPath body = G::bodyPath(kFrame);
    for (const qreal level : {0.0, 0.12, 0.6, 1.0}) {
        SCOPED_TRACE(level);
        QPainterPath fill;
        fill.addRect(G::fillRect(kFrame, level));
        const QPainterPath clipped = fill.intersected(body);
        if (level == 0) {
            EXPECT_TRUE(clipped.boundingRect().isEmpty()) << "nothing shows at level 0";
            continue;
        }
        const QRectF r = clipped.boundingRect();
        // The body spans 34 to 111, so 77 units are the full height. Level 0.6 puts the surface at
        // 111 - 46.2 = 64.8, and level 1 at 34, the body's top.
        EXPECT_NEAR(r.top(), kFrame.top() + (111 - 77 * level) * kUnit, 1e-6);
        EXPECT_NEAR(r.bottom(), kFrame.top() + 111 * kUnit, 1e-6);
        if (level == 1)
            expectNear(r, body.boundingRect()); // exactly the body, from its top edge to its bottom
    }
}

TEST(TrashCanGeometry, AnOpenLidLiftsItsRightEndAboutThePivot)
{
    const QTransform open = G::lidTransform(kFrame, G::openLidAngle);
    const QPointF pivot = G::lidPivot(kFrame);
    // The pivot is the one point a rotation leaves in place, so this shows that the lid turns
    // about it and not about the frame's corner.
    EXPECT_NEAR(QLineF(open.map(pivot), pivot).length(), 0, 1e-9);
    const QPointF rightEnd = kFrame.topLeft() + QPointF(84, 26.5) * kUnit;
    // y grows downwards, so lifted means smaller: the right end must rise by more than 5 units,
    // 2.3 in the drawing.
    EXPECT_LT(open.map(rightEnd).y(), rightEnd.y() - 5 * kUnit);
    EXPECT_TRUE(G::lidTransform(kFrame, 0).isIdentity());
}
