// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowPicture.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tidora::WindowPicture {

namespace {
constexpr char kCounterName[] = "windowPaintCounter";

/// Counts the window's paints: the update requests its widget receives and the exposures its native
/// window receives, both of which draw into the backing store before the event returns.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kCounterName));
        window->installEventFilter(this);
        watchHandle();
    }

    quint64 count()
    {
        watchHandle();
        return m_count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == m_window && type == QEvent::UpdateRequest) || (watched == m_handle && type == QEvent::Expose))
            ++m_count;
        return false;
    }

private:
    // The native window comes with the first show.
    void watchHandle()
    {
        if (m_handle || !m_window)
            return;
        m_handle = m_window->windowHandle();
        if (m_handle)
            m_handle->installEventFilter(this);
    }

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    quint64 m_count = 0;
};

PaintCounter* counterOf(const QWidget* widget)
{
    QWidget* window = widget->window();
    if (auto* counter = window->findChild<PaintCounter*>(QLatin1String(kCounterName), Qt::FindDirectChildrenOnly))
        return counter;
    return new PaintCounter(window);
}
} // namespace

quint64 paints(const QWidget* widget)
{
    return widget ? counterOf(widget)->count() : 0;
}

namespace {
/// The window's pixels, when it is on screen and draws into an image; null otherwise.
const QImage* pixelsOf(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    QWindow* handle = window->windowHandle();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || !handle || !handle->isExposed())
        return nullptr;
    return static_cast<const QImage*>(device);
}

/// `place` (the window's coordinates) copied from `pixels`; null when it lies outside them.
QPixmap copied(const QImage& pixels, const QRect& place)
{
    const qreal dpr = pixels.devicePixelRatio();
    const QRect source(QPoint(qRound(place.x() * dpr), qRound(place.y() * dpr)),
                       QSize(qRound(place.width() * dpr), qRound(place.height() * dpr)));
    if (!pixels.rect().contains(source))
        return {};
    QPixmap picture = QPixmap::fromImage(pixels.copy(source));
    picture.setDevicePixelRatio(dpr);
    return picture;
}
} // namespace

QPixmap of(QWidget* widget, quint64 shownAt)
{
    if (!widget)
        return {};
    QWidget* window = widget->window();
    const QImage* pixels = pixelsOf(window);
    if (!pixels || !widget->isVisible() || paints(widget) <= shownAt)
        return widget->grab();
    const QPixmap picture = copied(*pixels, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    return picture.isNull() ? widget->grab() : picture;
}

QPixmap area(QWidget* window, const QRect& area)
{
    if (!window || !window->isWindow() || area.isEmpty() || !pixelsOf(window))
        return {};
    // What changed this turn is drawn now, into the pixels copied below: only the changed parts.
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    // Drawing may have replaced the pixels.
    const QImage* pixels = pixelsOf(window);
    return pixels ? copied(*pixels, area) : QPixmap();
}

} // namespace tidora::WindowPicture
