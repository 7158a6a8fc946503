#include "support/ClippedText.h"

#include "ui/ElidedLabel.h"

#include "UiTest.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

const QString kLong = QStringLiteral("Bereinigungsverlauf wird vollständig wiederhergestellt");

// Draws its text from the left edge, whatever its width.
class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawText(QPointF(4, 20), kLong);
    }
};

class ClippedTextTest : public test::UiTest {};

} // namespace

// The check finds text that a widget cuts off, whoever draws it, and stays quiet about text that
// is elided, wrapped with room, or scrolled out of view.
TEST_F(ClippedTextTest, FindsCutTextOnly)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool clipped;
    };
    const Case cases[] = {
        {"label with room", [] { return new QLabel(QStringLiteral("Short")); }, false},
        {"label too narrow",
         [] {
             auto* l = new QLabel(kLong);
             l->setMinimumWidth(0);
             l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
             return l;
         },
         true},
        {"button too narrow",
         [] {
             auto* b = new QPushButton(kLong);
             b->setFixedWidth(80);
             return b;
         },
         true},
        {"elided label", [] { return new ElidedLabel(kLong, QFont(), Qt::black); }, false},
        {"wrapped label without the height",
         [] {
             auto* l = new QLabel(kLong + QLatin1Char(' ') + kLong);
             l->setWordWrap(true);
             l->setFixedHeight(16);
             return l;
         },
         true},
        {"painted past the edge", [] { return new Painted; }, true},
        {"scrolled out of view",
         [] {
             auto* area = new QScrollArea;
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             for (int i = 0; i < 40; ++i)
                 column->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
             area->setWidget(content);
             area->setWidgetResizable(true);
             return area;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        row->addWidget(c.make());
        host.resize(160, 120);
        host.show();
        QApplication::processEvents();
        const QList<test::ClippedText> found = test::clippedText(&host);
        EXPECT_EQ(!found.isEmpty(), c.clipped)
            << (found.isEmpty() ? std::string() : test::describe(found.first()).toStdString());
    }
}
