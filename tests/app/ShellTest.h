// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Localization.h"
#include "support/TestHome.h"
#include "ui/Motion.h"

#include <gtest/gtest.h>

namespace tidora::test {

/// Base of the window tests: a fixture home, motion off, and the Korean tables back afterwards (a
/// window applies the stored language when it builds its content).
class ShellTest : public ::testing::Test {
protected:
    ShellTest() { Motion::setEnabled(false); }
    ~ShellTest() override
    {
        Motion::setEnabled(true);
        LocTables::shared().install(QStringLiteral("ko"), {});
        LocState::set(QStringLiteral("ko"));
    }

    TestHome home;
};

} // namespace tidora::test
