// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

namespace tidora::test {

/// Developer-tool caches as a developer's home holds them: build products, package-manager
/// downloads, a Go module cache that is read-only as Go leaves it, device-support versions of
/// several ages, simulator devices and an archive. About 45 MB. Building it again over an earlier
/// one works.
void developerCaches(TestHome& h);

} // namespace tidora::test
