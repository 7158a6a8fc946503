// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/WindowPicture.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

using namespace tidora;

namespace {

/// A plain coloured view that counts how often it is drawn.
class CountingView : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), QColor(30, 120, 200));
        p.fillRect(QRect(4, 4, 20, 10), QColor(250, 180, 20));
    }
};

class WindowPictureTest : public tidora::test::UiTest {
protected:
    WindowPictureTest()
    {
        window.resize(240, 160);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(12, 12, 12, 12);
        view = new CountingView;
        column->addWidget(view);
    }

    QWidget window;
    CountingView* view;
};

} // namespace

// Once the window has drawn the view, its picture is a copy of those pixels: the view is not drawn
// again for it, and the copy shows what a fresh drawing would.
TEST_F(WindowPictureTest, AViewTheWindowHasDrawnIsCopiedNotDrawnAgain)
{
    const quint64 shownAt = WindowPicture::paints(view);
    window.show();
    ASSERT_TRUE(tidora::test::spinUntil([&] { return WindowPicture::paints(view) > shownAt && view->paints > 0; }));
    const int before = view->paints;
    const QImage copy = WindowPicture::of(view, shownAt).toImage();
    EXPECT_EQ(view->paints, before);
    const QImage drawn = view->grab().toImage();
    ASSERT_EQ(copy.size(), drawn.size());
    EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

// A view shown after the window's last drawing is not in its pixels yet: it is drawn for its picture.
TEST_F(WindowPictureTest, AViewNotYetDrawnInTheWindowIsDrawnForItsPicture)
{
    window.show();
    ASSERT_TRUE(tidora::test::spinUntil([&] { return view->paints > 0; }));
    view->hide();
    QCoreApplication::processEvents();
    view->show();
    const quint64 shownAt = WindowPicture::paints(view);
    const int before = view->paints;
    const QImage picture = WindowPicture::of(view, shownAt).toImage();
    EXPECT_GT(view->paints, before);
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(30, 120, 200));
}
