// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tidora {

/// The text-size setting ("largeText" in the user defaults, absent reads as false) and where its
/// changes are announced, so the window can rebuild its content when it changes. Views read the value
/// when they are built. Main thread; `shared()` lives for the whole process.
class TextSize : public QObject {
    Q_OBJECT

public:
    static TextSize& shared();
    explicit TextSize(QObject* parent = nullptr);

    /// Read from the defaults on every call.
    static bool large();
    /// Stores the setting; emits `largeChanged` only when the stored value changes.
    void setLarge(bool on);
    /// Tells the listeners about a value stored elsewhere (the settings pane writes it itself).
    void announce();

Q_SIGNALS:
    void largeChanged(bool on);
};

} // namespace tidora
