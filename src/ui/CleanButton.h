// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/GradientButton.h"

namespace tidora {

/// The clean button every category pane puts in its action bar: a 36-point gradient button with a
/// symbol before its title, destructive tone on request, whose digits roll when the title (a
/// count or a size) changes; the title is also its tooltip. `clicked()` is the action. Main thread.
class CleanButton : public GradientButton {
    Q_OBJECT
public:
    CleanButton(const QString& title, const QString& symbol, bool destructive = false, bool disabled = false,
                QWidget* parent = nullptr);

    void setDestructive(bool destructive);
};

} // namespace tidora
