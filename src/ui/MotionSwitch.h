// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tidora {

/// Where a change of `Motion::enabled()` is announced, so what is moving stops at once (and endless
/// movements start again when motion comes back). Main thread; `shared()` lives for the process.
class MotionSwitch : public QObject {
    Q_OBJECT
public:
    static MotionSwitch& shared();

Q_SIGNALS:
    /// Motion was switched on or off: by the tests, or by the desktop asking for reduced motion.
    void changed(bool enabled);

private:
    MotionSwitch() = default;
};

} // namespace tidora
