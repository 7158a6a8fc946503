// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ButtonTone.h"

#include "ui/Palette.h"
#include "ui/SystemColors.h"

namespace tidora::ButtonTones {

// Turns a tone into gradient colours: four tones take theirs from the palette, while neutral thins
// one system colour from 16 % to 10 % opacity.
QList<QColor> colors(ButtonTone tone)
{
    switch (tone) {
    case ButtonTone::primary:
        return Palette::primary();
    case ButtonTone::destructive:
        return Palette::destructive();
    case ButtonTone::warning:
        return Palette::warning();
    case ButtonTone::success:
        return Palette::success();
    case ButtonTone::neutral: {
        const QColor ink = SystemColors::primary();
        return {Palette::withOpacity(ink, 0.16), Palette::withOpacity(ink, 0.10)};
    }
    }
    // Reached only by a value outside the enumeration, and then the list is empty.
    return {};
}

} // namespace tidora::ButtonTones
