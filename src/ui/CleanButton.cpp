// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CleanButton.h"

#include "ui/FocusKeeper.h"

namespace tidora {

CleanButton::CleanButton(const QString& title, const QString& symbol, bool destructive, bool disabled, QWidget* parent)
    : GradientButton(title, destructive ? ButtonTone::destructive : ButtonTone::primary, 36, false, parent)
{
    setRolling(true);
    setToolTip(title);
    setSymbol(symbol);
    setExtraInset(4);
    setEnabled(!disabled);
    // It starts a clean-up: the focus comes here only when the user brings it.
    FocusKeeper::keepAway(this);
}

void CleanButton::setDestructive(bool destructive)
{
    setTone(destructive ? ButtonTone::destructive : ButtonTone::primary);
}

} // namespace tidora
