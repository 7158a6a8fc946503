// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessGuideParts.h"

#include "core/Localization.h"
#include "features/settings/TextLines.h"
#include "ui/Fonts.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora::AccessGuideParts {

namespace {
class NumberBadge : public QWidget {
public:
    NumberBadge(int number, qreal scale) : m_number(number), m_scale(scale) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), height());
        const QList<QColor>& colors = Palette::primary();
        for (int i = 0; i < colors.size(); ++i)
            fill.setColorAt(colors.size() == 1 ? 0.0 : qreal(i) / (colors.size() - 1), colors[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        p.setPen(Qt::white);
        p.setFont(Fonts::system(15 * m_scale, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    qreal m_scale;
};

} // namespace

void paintAppIcon(QPainter& p, const QRectF& box)
{
    const QIcon own = QApplication::windowIcon();
    if (!own.isNull()) {
        own.paint(&p, box.toAlignedRect());
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile =
        box.adjusted(box.width() * 0.06, box.height() * 0.06, -box.width() * 0.06, -box.height() * 0.06);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    const QList<QColor>& colors = Palette::primary();
    for (int i = 0; i < colors.size(); ++i)
        fill.setColorAt(colors.size() == 1 ? 0.0 : qreal(i) / (colors.size() - 1), colors[i]);
    p.fillPath(Shapes::rounded(tile, tile.width() * 0.225), fill);
    const qreal inset = tile.width() * 0.22;
    Symbols::paint(p, tile.adjusted(inset, inset, -inset, -inset), QStringLiteral("sparkles"), QBrush(Qt::white),
                   Symbols::Weight::bold);
    p.restore();
}

QPixmap appIcon(qreal side, qreal dpr)
{
    QPixmap pm(QSize(int(side * dpr), int(side * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintAppIcon(p, QRectF(0, 0, side, side));
    return pm;
}

QWidget* step(int number, const QString& text, QWidget* content, qreal scale)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new NumberBadge(number, scale), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    column->addWidget(TextLines::clamped(text, Fonts::system(15 * scale, QFont::DemiBold), SystemColors::primary(), 2));
    if (content)
        column->addWidget(content, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    return box;
}

void pulse(SymbolView* symbol)
{
    if (!Motion::enabled())
        return;
    const QColor base = symbol->color();
    auto* loop = new Loop(symbol, 1600);
    QObject::connect(loop, &Loop::advanced, symbol, [symbol, base](qreal phase) {
        const qreal half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
        symbol->setColor(
            Palette::withOpacity(base, 1 - 0.65 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half)));
    });
    loop->start(0);
}

} // namespace tidora::AccessGuideParts
