// SPDX-License-Identifier: GPL-3.0-or-later
// The check behind the layout tests in every language: it must see text cut by a label's width, by a
// painter's clip or by the widget that paints it, and stay quiet about text that fits or is elided.
#include "UiTest.h"

#include "support/ClippedText.h"
#include "ui/ElidedLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <functional>

using namespace tidora;

namespace {

const QString kLong = QStringLiteral("Zwischengespeicherte Anwendungsdaten");

// Draws its text from x = 0 without looking at its width.
class Painted : public QWidget {
public:
    explicit Painted(bool clipToHalf) : m_clip(clipToHalf) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_clip)
            p.setClipRect(0, 0, width() / 2, height());
        p.drawText(QPointF(0, height() - 4), QStringLiteral("Abc"));
    }

private:
    bool m_clip;
};

} // namespace

TEST(ClippedText, SeesCutTextAndLeavesTextThatFits)
{
    const QFontMetrics fm(QApplication::font());
    const int room = fm.horizontalAdvance(kLong) / 2;
    const int roomy = fm.horizontalAdvance(kLong) + 20;
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        int width;
        bool cut;
    };
    const QList<Case> cases{
        {"label too narrow", [] { return new QLabel(kLong); }, room, true},
        {"label wide enough", [] { return new QLabel(kLong); }, roomy, false},
        {"elided label", [] { return new ElidedLabel(kLong, QApplication::font(), Qt::black); }, room, false},
        {"painted past its own width", [] { return new Painted(false); }, fm.horizontalAdvance(QStringLiteral("A")),
         true},
        {"painted past the painter's clip", [] { return new Painted(true); },
         fm.horizontalAdvance(QStringLiteral("Ab")), true},
        {"painted within", [] { return new Painted(false); }, roomy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(10, 10, 10, 10);
        QWidget* child = c.make();
        child->setFixedSize(c.width, fm.height() + 8);
        column->addWidget(child);
        window.show();
        EXPECT_EQ(!test::clippedText(&window).isEmpty(), c.cut);
    }
}

// A scroll area's viewport cuts its page on purpose; the page itself is still looked at whole.
TEST(ClippedText, LooksAtAScrolledPageWhole)
{
    QScrollArea area;
    area.resize(300, 60);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (int i = 0; i < 10; ++i)
        column->addWidget(new QLabel(QStringLiteral("line %1").arg(i)));
    auto* narrow = new QLabel(kLong);
    narrow->setFixedWidth(30);
    column->addWidget(narrow);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.show();
    const QList<test::ClippedText> cut = test::clippedText(&area);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut.first().text, kLong);
}
