// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/DevFixtures.h"

// Developer-tool caches: build products, package-manager downloads, a read-only Go module cache,
// device-support versions of several ages and simulator devices; and where the same tools keep them
// on Linux (pip, Yarn, Go's build cache, Homebrew beside its Mac folder, rootless Docker).
static tidora::demo::Register developer("developer", [](tidora::test::TestHome& h) {
    tidora::test::developerCaches(h);
    constexpr qint64 MB = 1 << 20;
    h.file(QStringLiteral(".cache/pip/http-v2/a/b/c/4e5f"), 7 * MB);
    h.file(QStringLiteral(".cache/pip/wheels/2c/numpy-2.1.0-cp312-linux_x86_64.whl"), 5 * MB);
    h.file(QStringLiteral(".cache/yarn/v6/npm-react-18.3.1/package.tgz"), 3 * MB);
    h.file(QStringLiteral(".cache/go-build/3f/3f9a2c-d"), 4 * MB);
    h.file(QStringLiteral(".cache/Homebrew/downloads/b2c4--jq-1.7.1.x86_64_linux.bottle.tar.gz"), 2 * MB);
    h.file(QStringLiteral(".local/share/docker/overlay2/7d1e/diff/usr/lib/libpython3.12.so"), 6 * MB);
});
