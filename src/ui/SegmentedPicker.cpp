// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SegmentedPicker.h"

#include "ui/Accessible.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Pressable.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tidora {

namespace {
constexpr qreal kSegmentHeight = 24;
constexpr qreal kSegmentInset = 2;
constexpr qreal kSegmentPadX = 12;
constexpr qreal kTrackRadius = 7;
constexpr qreal kThumbRadius = 5.5;

/// One segment as a screen reader meets it: the picker draws it and takes its clicks and keys.
class SegmentTab : public Pressable {
public:
    SegmentTab(const QString& label, QWidget* parent) : Pressable(Kind::tab, parent)
    {
        setText(label);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& labels, int current, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_current(qBound(0, current, int(labels.size()) - 1)),
      m_textScale(Fonts::textScale()), m_thumb(new AnimatedValue(m_current, this))
{
    setFont(Fonts::system(13 * m_textScale, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_thumb, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    Accessible::setRole(this, QAccessible::PageTabList);
    for (int i = 0; i < m_labels.size(); ++i) {
        auto* tab = new SegmentTab(m_labels.at(i), this);
        connect(tab, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        tab->setSelected(i == m_current);
        tab->setStandsForFocus(i == m_current);
        m_tabs << tab;
    }
}

void SegmentedPicker::setCurrent(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    m_current = index;
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_tabs.at(i)->setSelected(i == m_current);
        m_tabs.at(i)->setStandsForFocus(i == m_current);
    }
    if (hasFocus())
        Accessible::focusMoved(m_tabs.value(m_current));
    m_thumb->animateTo(index, Motion::row());
    update();
}

qreal SegmentedPicker::segmentWidth() const
{
    const QFontMetricsF fm(font());
    qreal widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    return std::ceil(widest + 2 * kSegmentPadX);
}

QSize SegmentedPicker::sizeHint() const
{
    const qreal w = segmentWidth() * m_labels.size() + 2 * kSegmentInset;
    return QSize(int(std::ceil(w)), int(std::ceil(kSegmentHeight * m_textScale)));
}

QSize SegmentedPicker::minimumSizeHint() const
{
    const qreal least = 2 * kSegmentPadX + QFontMetricsF(font()).horizontalAdvance(QStringLiteral("M…"));
    const QSize ideal = sizeHint();
    return QSize(std::min(ideal.width(), int(std::ceil(least * m_labels.size() + 2 * kSegmentInset))), ideal.height());
}

// Every segment as wide as the widest when that fits; else each gets its label's width plus an
// equal share of what is left, or, when even that is short, a share in proportion to its label.
QList<qreal> SegmentedPicker::segmentWidths() const
{
    const qsizetype n = m_labels.size();
    const qreal room = width() - 2 * kSegmentInset;
    const qreal equal = segmentWidth();
    if (n == 0 || equal * n <= room + 0.5)
        return QList<qreal>(n, equal);
    const QFontMetricsF fm(font());
    QList<qreal> widths;
    qreal sum = 0;
    for (const QString& label : m_labels) {
        widths << std::ceil(fm.horizontalAdvance(label) + 2 * kSegmentPadX);
        sum += widths.last();
    }
    const qreal spare = (room - sum) / n;
    for (qreal& w : widths)
        w = spare >= 0 ? w + spare : w * room / sum;
    return widths;
}

QRectF SegmentedPicker::segmentRect(int index) const
{
    const QList<qreal> widths = segmentWidths();
    qreal x = kSegmentInset;
    for (int i = 0; i < index && i < widths.size(); ++i)
        x += widths.at(i);
    return QRectF(x, kSegmentInset, widths.value(index), height() - 2 * kSegmentInset);
}

QString SegmentedPicker::shownLabel(int index) const
{
    const qreal room = segmentRect(index).width() - kSegmentPadX;
    return QFontMetricsF(font()).elidedText(m_labels.value(index), Qt::ElideRight, room);
}

void SegmentedPicker::setLabels(const QStringList& labels)
{
    if (labels == m_labels || labels.size() != m_labels.size())
        return;
    m_labels = labels;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setText(m_labels.at(i));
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

void SegmentedPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTabs();
}

void SegmentedPicker::placeTabs()
{
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setGeometry(segmentRect(i).toAlignedRect());
}

bool SegmentedPicker::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = segmentAt(help->pos());
        if (index >= 0 && shownLabel(index) != m_labels.at(index))
            QToolTip::showText(help->globalPos(), m_labels.at(index), this);
        else
            QToolTip::hideText();
        return true;
    }
    const bool handled = QWidget::event(event);
    // The keyboard is on the chosen segment: that is what a screen reader says.
    if (event->type() == QEvent::FocusIn)
        Accessible::focusMoved(m_tabs.value(m_current));
    return handled;
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool dark = SystemColors::isDark();
    p.fillPath(Shapes::rounded(track, kTrackRadius), Palette::withOpacity(SystemColors::primary(), dark ? 0.10 : 0.06));

    // Hairlines between segments that the thumb does not touch.
    const qreal at = m_thumb->value();
    p.setPen(QPen(SystemColors::separator(), 1));
    for (int i = 1; i < m_labels.size(); ++i)
        if (std::abs(i - at) > 0.6 && std::abs(i - 1 - at) > 0.6) {
            const qreal x = segmentRect(i).left();
            p.drawLine(QPointF(x, height() * 0.3), QPointF(x, height() * 0.7));
        }
    // Between two segments of different widths the thumb takes on the width of both in turn.
    const int from = std::clamp(int(std::floor(at)), 0, std::max(0, int(m_labels.size()) - 1));
    const int to = std::min(from + 1, std::max(0, int(m_labels.size()) - 1));
    const qreal f = std::clamp(at - from, 0.0, 1.0);
    const QRectF a = segmentRect(from);
    const QRectF b = segmentRect(to);
    const QRectF thumb(a.left() + (b.left() - a.left()) * f, kSegmentInset, a.width() + (b.width() - a.width()) * f,
                       height() - 2 * kSegmentInset);
    const QPainterPath thumbShape = Shapes::rounded(thumb, kThumbRadius);
    p.fillPath(thumbShape.translated(0, 0.5), QColor(0, 0, 0, dark ? 60 : 18));
    p.fillPath(thumbShape, dark ? QColor(0x63, 0x63, 0x66) : QColor(Qt::white));

    p.setFont(font());
    for (int i = 0; i < m_labels.size(); ++i) {
        p.setPen(i == m_current ? SystemColors::primary() : SystemColors::secondary());
        p.drawText(segmentRect(i), Qt::AlignCenter, shownLabel(i));
    }
}

} // namespace tidora
