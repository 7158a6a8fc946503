// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SwapStage.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/WindowPicture.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

namespace tidora {

namespace {
/// The outgoing view's picture while it leaves.
class Leaving : public QWidget {
public:
    Leaving(const QPixmap& picture, int shift, AnimatedValue* progress, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_shift(shift)
    {
        setObjectName(QStringLiteral("swapLeaving"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(progress, &AnimatedValue::changed, this, [this](qreal v) {
            m_done = std::clamp<qreal>(v, 0, 1);
            update();
        });
        connect(progress, &AnimatedValue::finished, this, &QObject::deleteLater);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(1 - m_done);
        p.drawPixmap(QPointF(m_shift * m_done, 0), m_picture);
    }

private:
    QPixmap m_picture;
    int m_shift;
    qreal m_done = 0;
};
} // namespace

SwapStage::SwapStage(int shift, int durationMs, QWidget* parent)
    : QWidget(parent), m_shift(shift), m_durationMs(durationMs), m_progress(new AnimatedValue(1, this))
{
    connect(m_progress, &AnimatedValue::changed, this, [this](qreal v) {
        if (!m_view)
            return;
        place();
        LayerEffect::of(m_view)->setOpacity(std::clamp<qreal>(v, 0, 1));
    });
    connect(m_progress, &AnimatedValue::finished, this, [this] {
        // A view at rest draws straight, not through the layer's picture.
        if (m_view)
            m_view->setGraphicsEffect(nullptr);
    });
}

void SwapStage::setView(QWidget* view)
{
    QWidget* old = m_view;
    // A view the window has not drawn since it came on screen was never seen: it leaves at once,
    // with no picture to make of it.
    const bool unseen = old && WindowPicture::paints(this) <= m_viewShownAt;
    const bool animate = Motion::enabled() && isVisible() && !unseen;
    // A view at rest shows in the window as it is: its picture is copied from there. One still
    // coming in is half see-through there, so it is drawn afresh.
    const bool settled = !m_leaving;
    // A swap that is still running ends at once: only the latest view leaves in view.
    delete m_leaving;
    if (old) {
        if (animate) {
            const QPixmap picture = settled ? WindowPicture::of(old, m_viewShownAt) : old->grab();
            m_leaving = new Leaving(picture, m_shift, m_progress, this);
            m_leaving->setGeometry(rect());
            m_leaving->show();
        }
        old->hide();
        old->deleteLater();
    }
    m_view = view;
    if (view) {
        view->setParent(this);
        view->show();
        view->raise();
        m_viewShownAt = WindowPicture::paints(this);
    }
    updateGeometry();
    if (!animate) {
        m_progress->set(1);
        place();
        return;
    }
    m_progress->set(0);
    m_progress->animateTo(1, m_durationMs, QEasingCurve::InOutQuad);
}

void SwapStage::place()
{
    if (m_view)
        m_view->setGeometry(rect().translated(qRound(m_shift * (1 - m_progress->value())), 0));
}

void SwapStage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // What the window drew before this moment was not this view.
    m_viewShownAt = WindowPicture::paints(this);
}

void SwapStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

QSize SwapStage::sizeHint() const
{
    return m_view ? m_view->sizeHint() : QSize(0, 0);
}

QSize SwapStage::minimumSizeHint() const
{
    return m_view ? m_view->minimumSizeHint() : QSize(0, 0);
}

bool SwapStage::hasHeightForWidth() const
{
    return m_view && m_view->hasHeightForWidth();
}

int SwapStage::heightForWidth(int width) const
{
    if (!m_view)
        return -1;
    return m_view->layout() ? m_view->layout()->totalMinimumHeightForWidth(width) : m_view->heightForWidth(width);
}

bool SwapStage::event(QEvent* event)
{
    // The view is no item of a layout: what it asks of its size goes on to the stage's own parent.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace tidora
