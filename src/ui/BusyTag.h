// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/BusyNote.h"

namespace tidora {

/// A mini spinner followed by a short shimmering secondary text, shown beside content that is still
/// being worked on. Fades in when shown. Main thread.
class BusyTag : public BusyNote {
    Q_OBJECT
public:
    explicit BusyTag(const QString& text, QWidget* parent = nullptr);
};

} // namespace tidora
