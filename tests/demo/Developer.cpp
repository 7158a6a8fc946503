#include "DemoParts.h"
#include "support/DevFixtures.h"

// Developer-tool caches: build products, package-manager downloads, a read-only Go module cache,
// device-support versions of several ages and simulator devices.
static tidora::demo::Register developer("developer", [](tidora::test::TestHome& h) {
    tidora::test::developerCaches(h);
});
