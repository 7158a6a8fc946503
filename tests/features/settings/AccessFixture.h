// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/AppModel.h"
#include "features/settings/AccessStore.h"
#include "support/TestHome.h"
#include "ui/Motion.h"

#include <gtest/gtest.h>
#include <memory>

namespace tidora::test {

/// A model on a fixture home whose full-disk-access probe answers what the test says (the real
/// probe cannot be refused while the tests run as root). Motion is off.
class AccessFixture : public ::testing::Test {
protected:
    AccessFixture()
    {
        Motion::setEnabled(false);
        model.access().setProbe([answer = access] { return *answer; });
        model.access().refresh();
    }
    ~AccessFixture() override { Motion::setEnabled(true); }

    /// Sets what the probe answers from now on (nothing is probed yet).
    void setAccess(bool granted) { *access = granted; }

    TestHome home;
    std::shared_ptr<bool> access = std::make_shared<bool>(false);
    AppModel model;
};

} // namespace tidora::test
