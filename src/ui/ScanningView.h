// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/BusyNote.h"

namespace tidora {

/// Stands in for a list while it is being scanned: a large spinner over a shimmering secondary
/// text, centred in at least 240 points of height. Fades in when shown. Main thread.
class ScanningView : public BusyNote {
    Q_OBJECT
public:
    explicit ScanningView(const QString& text, QWidget* parent = nullptr);
};

} // namespace tidora
