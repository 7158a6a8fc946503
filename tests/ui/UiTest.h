// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"
#include "ui/Motion.h"

#include <gtest/gtest.h>

namespace tidora::test {

/// Base of the interface tests: a fixture home (the text-size setting is read from its defaults)
/// and motion switched off, so every view shows its final state at once.
class UiTest : public ::testing::Test {
protected:
    UiTest() { Motion::setEnabled(false); }
    ~UiTest() override { Motion::setEnabled(true); }

    TestHome home;
};

} // namespace tidora::test
