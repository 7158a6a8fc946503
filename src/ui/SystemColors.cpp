// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SystemColors.h"

#include "ui/Palette.h"

#include <QGuiApplication>
#include <QPalette>

namespace tidora::SystemColors {

namespace {
// Works out each colour when it is asked for, from the lightness of the application palette and,
// for the text inks and the separator, the high contrast setting. Nothing is kept between calls,
// so a caller that stores a colour has to ask again after either changes. The inks are black or
// white at some alpha and take on part of what lies beneath, while the remaining colours are
// opaque.
QColor ink(qreal alpha)
{
    return isDark() ? QColor::fromRgbF(1, 1, 1, float(alpha)) : QColor::fromRgbF(0, 0, 0, float(alpha));
}
} // namespace

bool isDark()
{
    // Lightness runs from 0 to 255: a window colour of (50, 50, 50) gives 50 and counts as dark,
    // (236, 236, 236) gives 236 and counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// With higher contrast asked for, text is full black or white and the fainter inks and the lines
// between things come nearer to it.
QColor primary()
{
    return ink(Palette::highContrast() ? 1.0 : 0.85);
}

QColor secondary()
{
    if (Palette::highContrast())
        return ink(0.78);
    return ink(isDark() ? 0.55 : 0.5);
}

QColor tertiary()
{
    if (Palette::highContrast())
        return ink(0.6);
    return ink(isDark() ? 0.25 : 0.26);
}

QColor separator()
{
    return ink(Palette::highContrast() ? 0.45 : 0.1);
}

QColor background()
{
    return isDark() ? QColor(30, 30, 30) : QColor(255, 255, 255);
}

QColor windowBackground()
{
    return isDark() ? QColor(50, 50, 50) : QColor(236, 236, 236);
}

QColor accent()
{
    return blue();
}

QColor blue()
{
    return isDark() ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor green()
{
    return isDark() ? QColor(50, 215, 75) : QColor(40, 205, 65);
}

QColor gray()
{
    return QColor(142, 142, 147);
}

QColor purple()
{
    return isDark() ? QColor(191, 90, 242) : QColor(175, 82, 222);
}

QColor indigo()
{
    return isDark() ? QColor(94, 92, 230) : QColor(88, 86, 214);
}

QColor red()
{
    return isDark() ? QColor(255, 69, 58) : QColor(255, 59, 48);
}

bool isSecondary(const QColor& c)
{
    // Compares with the secondary colour of this moment, so one obtained before a change of theme
    // or contrast may no longer match.
    return c == secondary();
}

} // namespace tidora::SystemColors
