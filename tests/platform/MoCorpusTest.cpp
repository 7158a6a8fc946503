// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Corpus.h"

#include <gtest/gtest.h>

namespace tidora::fuzz {
int moCatalogOne(const uint8_t* data, size_t size);
}

// Every input the fuzzer kept, the crafted seeds among them, goes through the catalogue reader again:
// under the sanitizer build too.
TEST(MoCorpus, EveryInputIsReadOrRefused)
{
    tidora::test::replayCorpus("mo", tidora::fuzz::moCatalogOne);
}
