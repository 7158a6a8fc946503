// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <functional>
#include <vector>

namespace tidora::demo {

/// One contribution to the sample home. Each file in tests/demo registers its own with a static
/// `Register`, so panes add content without touching each other's files.
struct Part {
    const char* name;
    std::function<void(test::TestHome&)> build;
};

inline std::vector<Part>& parts()
{
    static std::vector<Part> list;
    return list;
}

struct Register {
    Register(const char* name, std::function<void(test::TestHome&)> build) { parts().push_back({name, std::move(build)}); }
};

} // namespace tidora::demo
