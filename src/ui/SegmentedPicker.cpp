#include "ui/SegmentedPicker.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kHeight = 24;
constexpr qreal kInset = 2;
constexpr qreal kPadX = 12;
constexpr qreal kTrackRadius = 7;
constexpr qreal kThumbRadius = 5.5;
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& labels, int current, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_current(qBound(0, current, int(labels.size()) - 1)),
      m_textScale(Fonts::textScale()), m_thumb(new AnimatedValue(m_current, this))
{
    setFont(Fonts::system(13 * m_textScale, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_thumb, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void SegmentedPicker::setCurrent(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    m_current = index;
    m_thumb->animateTo(index, Motion::row());
    update();
}

qreal SegmentedPicker::segmentWidth() const
{
    const QFontMetricsF fm(font());
    qreal widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    return std::ceil(widest + 2 * kPadX);
}

QSize SegmentedPicker::sizeHint() const
{
    const qreal w = segmentWidth() * m_labels.size() + 2 * kInset;
    return QSize(int(std::ceil(w)), int(std::ceil(kHeight * m_textScale)));
}

QRectF SegmentedPicker::segmentRect(int index) const
{
    const qreal w = segmentWidth();
    return QRectF(kInset + index * w, kInset, w, height() - 2 * kInset);
}

void SegmentedPicker::setLabels(const QStringList& labels)
{
    if (labels == m_labels || labels.size() != m_labels.size())
        return;
    m_labels = labels;
    updateGeometry();
    update();
}

int SegmentedPicker::segmentAt(const QPoint& pos) const
{
    for (int i = 0; i < m_labels.size(); ++i)
        if (segmentRect(i).contains(pos))
            return i;
    return -1;
}

void SegmentedPicker::choose(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    setCurrent(index);
    Q_EMIT currentChanged(index);
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        choose(segmentAt(event->position().toPoint()));
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        choose(m_current - 1);
    else if (event->key() == Qt::Key_Right)
        choose(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool dark = SystemColors::isDark();
    p.fillPath(Shapes::rounded(track, kTrackRadius), Palette::withOpacity(SystemColors::primary(), dark ? 0.10 : 0.06));

    // Hairlines between segments that the thumb does not touch.
    const qreal w = segmentWidth();
    const qreal at = m_thumb->value();
    p.setPen(QPen(SystemColors::separator(), 1));
    for (int i = 1; i < m_labels.size(); ++i)
        if (std::abs(i - at) > 0.6 && std::abs(i - 1 - at) > 0.6) {
            const qreal x = kInset + i * w;
            p.drawLine(QPointF(x, height() * 0.3), QPointF(x, height() * 0.7));
        }

    const QRectF thumb(kInset + at * w, kInset, w, height() - 2 * kInset);
    const QPainterPath thumbShape = Shapes::rounded(thumb, kThumbRadius);
    p.fillPath(thumbShape.translated(0, 0.5), QColor(0, 0, 0, dark ? 60 : 18));
    p.fillPath(thumbShape, dark ? QColor(0x63, 0x63, 0x66) : QColor(Qt::white));
    if (hasFocus())
        Shapes::strokeInside(p, thumb, kThumbRadius, Palette::withOpacity(SystemColors::accent(), 0.6), 1.5);

    p.setFont(font());
    for (int i = 0; i < m_labels.size(); ++i) {
        p.setPen(i == m_current ? SystemColors::primary() : SystemColors::secondary());
        p.drawText(segmentRect(i), Qt::AlignCenter, m_labels.at(i));
    }
}

} // namespace tidora
