// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LinuxTrash.h"

#include <QSemaphore>

namespace tidora::test {

/// The real Trash, except that putting back waits until the test opens the gate: a restore is then
/// certainly still running while the test looks at it.
class GatedTrash final : public LinuxTrash {
public:
    ~GatedTrash() override { open(); }

    void open() { m_gate.release(1 << 20); }

    TrashMove putBack(const QString& trashedPath, const QString& destination) const override
    {
        m_gate.acquire();
        m_gate.release();
        return LinuxTrash::putBack(trashedPath, destination);
    }

private:
    mutable QSemaphore m_gate;
};

} // namespace tidora::test
