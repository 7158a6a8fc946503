// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/PaintCache.h"
#include "ui/Shapes.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <optional>

using namespace tidora;

namespace {

class PaintCacheTest : public tidora::test::UiTest {};

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

QImage canvas(qreal dpr)
{
    QImage image(QSize(220, 160) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(240, 240, 244));
    return image;
}

// A card's plate, wash and outline: antialiased edges on every side and a translucent fill.
void card(QPainter& p, const QRectF& r)
{
    const QPainterPath plate = Shapes::rounded(r, 18);
    p.fillPath(plate, QColor(255, 255, 255, 200));
    Shapes::strokeInside(p, r, 18, QColor(20, 20, 60, 90), 0.5);
}

} // namespace

// Copied from its kept picture, a drawing lands on the same pixels as drawn straight, wherever it
// starts within a pixel and at either pixel ratio.
TEST_F(PaintCacheTest, TheKeptPictureMatchesTheStraightDrawing)
{
    struct Case {
        qreal dpr;
        QPointF shift;
    };
    const Case cases[] = {{1, {0, 0}}, {1, {0.5, 0.25}}, {1, {10.3, 7.7}}, {2, {0.25, 0.5}}, {2, {3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << " shift " << c.shift.x() << "," << c.shift.y());
        const QRectF r = QRectF(12, 9, 150, 110).translated(c.shift);
        QImage straight = canvas(c.dpr);
        QImage copied = canvas(c.dpr);
        {
            QPainter p(&straight);
            p.setRenderHint(QPainter::Antialiasing);
            card(p, r);
        }
        {
            QPainter p(&copied);
            p.setRenderHint(QPainter::Antialiasing);
            // Twice: the second one comes from the picture kept by the first.
            for (int i = 0; i < 2; ++i)
                PaintCache::draw(p, r, QStringLiteral("test card match"), [&](QPainter& q) { card(q, r); });
        }
        QImage once = canvas(c.dpr);
        {
            QPainter p(&once);
            p.setRenderHint(QPainter::Antialiasing);
            PaintCache::draw(p, r, QStringLiteral("test card match"), [&](QPainter& q) { card(q, r); });
        }
        // Blending once through a picture rounds a little differently from blending straight.
        EXPECT_LE(largestDifference(straight, once), 3);
        // Drawn twice over itself it is darker: the copy was really drawn both times.
        EXPECT_GT(largestDifference(once, copied), 3);
    }
}

// The drawing runs once per key, size and place within the pixel; anything it cannot copy
// unchanged (a turned painter, a picture too large to keep) is drawn straight every time.
TEST_F(PaintCacheTest, DrawsOncePerKeyAndSizeAndStraightWhereItCannotCopy)
{
    QImage image = canvas(1);
    QPainter p(&image);
    int drawn = 0;
    const auto draw = [&](const QRectF& r, const QString& key) {
        PaintCache::draw(p, r, key, [&](QPainter& q) {
            ++drawn;
            card(q, r);
        });
    };
    const QRectF r(10, 10, 120, 80);
    draw(r, QStringLiteral("test once a"));
    draw(r, QStringLiteral("test once a"));
    draw(r.translated(40, 30), QStringLiteral("test once a"));
    EXPECT_EQ(drawn, 1) << "the same picture at another whole-pixel place is copied";
    draw(r, QStringLiteral("test once b"));
    draw(r.adjusted(0, 0, 10, 0), QStringLiteral("test once a"));
    draw(r.translated(0.5, 0), QStringLiteral("test once a"));
    EXPECT_EQ(drawn, 4) << "another key, size or place within the pixel is drawn anew";

    drawn = 0;
    p.save();
    p.rotate(10);
    draw(r, QStringLiteral("test once a"));
    draw(r, QStringLiteral("test once a"));
    p.restore();
    const QRectF huge(0, 0, 1200, 1200);
    draw(huge, QStringLiteral("test once huge"));
    draw(huge, QStringLiteral("test once huge"));
    EXPECT_EQ(drawn, 4);
}

// A painter scaled by anything but the screen's pixel ratio is a layer growing or shrinking, a new
// scale every frame: it draws straight, as everything does inside a straight scope.
TEST_F(PaintCacheTest, AScaledLayerOrAStraightScopeDrawsStraight)
{
    struct Case {
        const char* what;
        qreal dpr;
        qreal scale;
        bool straight;
        int drawn;
    };
    const Case cases[] = {
        {"the screen's ratio", 1, 1, false, 1},
        {"a ratio of two", 2, 1, false, 1},
        {"a layer growing", 1, 1.008, false, 2},
        {"a layer shrinking at a ratio of two", 2, 0.985, false, 2},
        {"a straight scope", 1, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image = canvas(c.dpr);
        QPainter p(&image);
        p.scale(c.scale, c.scale);
        std::optional<PaintCache::Straight> straight;
        if (c.straight)
            straight.emplace();
        int drawn = 0;
        const QRectF r(10, 10, 120, 80);
        for (int i = 0; i < 2; ++i)
            PaintCache::draw(p, r, QStringLiteral("test scaled %1").arg(c.what), [&](QPainter& q) {
                ++drawn;
                card(q, r);
            });
        EXPECT_EQ(drawn, c.drawn);
    }
}
