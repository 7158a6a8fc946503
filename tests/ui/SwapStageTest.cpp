// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/SwapStage.h"
#include "ui/WindowPicture.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace tidora;

namespace {

/// A view in one colour that counts how often it is drawn.
class TallyView : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(40, 160, 90));
    }
};

class SwapStageTest : public tidora::test::UiTest {
protected:
    SwapStageTest()
    {
        Motion::setEnabled(true);
        window.resize(320, 200);
        auto* column = new QVBoxLayout(&window);
        stage = new SwapStage(24, 200);
        column->addWidget(stage);
        first = new TallyView;
        stage->setView(first);
    }

    int leaving() const
    {
        return int(stage->findChildren<QWidget*>(QStringLiteral("swapLeaving"), Qt::FindDirectChildrenOnly).size());
    }

    QWidget window;
    SwapStage* stage;
    TallyView* first;
};

} // namespace

// A view the user has seen fades out as a picture; one the window never drew, because the stage
// came on screen this very turn, goes at once and is not drawn just to make its picture.
TEST_F(SwapStageTest, OnlyAViewTheWindowHasDrawnFadesOut)
{
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return first->paints > 0; }));
    QCoreApplication::processEvents();
    stage->setView(new TallyView);
    EXPECT_EQ(leaving(), 1) << "seen, so it leaves in view";

    ASSERT_TRUE(test::spinUntil([&] { return leaving() == 0; }));
    auto* shown = dynamic_cast<TallyView*>(stage->view());
    ASSERT_TRUE(shown);
    stage->hide();
    QCoreApplication::processEvents();
    stage->show();
    const int before = shown->paints;
    stage->setView(new TallyView);
    EXPECT_EQ(leaving(), 0) << "never drawn since the stage came back";
    EXPECT_EQ(shown->paints, before);
}
