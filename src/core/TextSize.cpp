// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextSize.h"

#include "core/AppPaths.h"

namespace tidora {

namespace {
// Reads and writes one yes-or-no setting and signals its changes. No copy is held, so `large`
// reflects what the defaults hold.
const QString kLargeText = QStringLiteral("largeText");
}

TextSize& TextSize::shared()
{
    static TextSize* size = new TextSize;
    return *size;
}

TextSize::TextSize(QObject* parent) : QObject(parent) {}

bool TextSize::large()
{
    return AppPaths::defaults()->value(kLargeText, false).toBool();
}

void TextSize::setLarge(bool on)
{
    if (large() == on)
        return;
    {
        // Stored before the signal goes out, so a listener that calls `large` sees the new value.
        auto defaults = AppPaths::defaults();
        defaults->setValue(kLargeText, on);
        defaults->sync();
    }
    Q_EMIT largeChanged(on);
}

void TextSize::announce()
{
    Q_EMIT largeChanged(large());
}

} // namespace tidora
