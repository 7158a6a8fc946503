// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Palette.h"

#include <atomic>

namespace tidora::Palette {

namespace {
// Serves the fixed colours and gradient lists from function-local statics: each is built on its
// first call and handed out by const reference, so callers can hold on to the reference. The only
// state that changes is this flag, which setHighContrast writes and highContrast reads; the
// colours here do not depend on it.
std::atomic<bool> g_highContrast{false};
} // namespace

const QColor& mint()
{
    static const QColor c = QColor::fromRgbF(0.2f, 0.72f, 0.5f);
    return c;
}

const QColor& amber()
{
    static const QColor c = QColor::fromRgbF(0.96f, 0.6f, 0.22f);
    return c;
}

const QColor& rose()
{
    static const QColor c = QColor::fromRgbF(0.92f, 0.38f, 0.47f);
    return c;
}

const QColor& tint()
{
    static const QColor c = QColor::fromRgbF(0.4f, 0.5f, 1.0f);
    return c;
}

const QList<QColor>& primary()
{
    static const QList<QColor> l{QColor::fromRgbF(0.3f, 0.56f, 1.0f), QColor::fromRgbF(0.48f, 0.43f, 0.99f),
                                 QColor::fromRgbF(0.64f, 0.4f, 0.96f)};
    return l;
}

const QList<QColor>& destructive()
{
    static const QList<QColor> l{QColor::fromRgbF(0.9f, 0.26f, 0.24f), QColor::fromRgbF(0.84f, 0.19f, 0.33f),
                                 QColor::fromRgbF(0.74f, 0.16f, 0.42f)};
    return l;
}

const QList<QColor>& warning()
{
    static const QList<QColor> l{QColor::fromRgbF(1.0f, 0.76f, 0.38f), QColor::fromRgbF(0.98f, 0.56f, 0.36f)};
    return l;
}

const QList<QColor>& success()
{
    static const QList<QColor> l{QColor::fromRgbF(0.36f, 0.85f, 0.66f), QColor::fromRgbF(0.18f, 0.68f, 0.56f)};
    return l;
}

bool highContrast()
{
    // Relaxed order is enough: the flag guards no other data, so a reader needs only its old or
    // new value.
    return g_highContrast.load(std::memory_order_relaxed);
}

void setHighContrast(bool on)
{
    g_highContrast.store(on, std::memory_order_relaxed);
}

QColor withOpacity(const QColor& c, qreal opacity)
{
    QColor out = c;
    // Scales the existing alpha instead of replacing it: 0.5 at opacity 0.5 gives 0.25.
    out.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return out;
}

} // namespace tidora::Palette
