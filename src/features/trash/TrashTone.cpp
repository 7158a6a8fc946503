// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashTone.h"

#include "ui/Palette.h"

namespace tidora::TrashTone {

const QList<QColor>& violet()
{
    return Palette::primary();
}

const QList<QColor>& amber()
{
    static const QList<QColor> colors{QColor::fromRgbF(1.00f, 0.76f, 0.37f), QColor::fromRgbF(0.95f, 0.42f, 0.52f)};
    return colors;
}

} // namespace tidora::TrashTone
