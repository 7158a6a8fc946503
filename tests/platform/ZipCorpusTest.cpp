// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Corpus.h"

#include <gtest/gtest.h>

namespace tidora::fuzz {
int zipIndexOne(const uint8_t* data, size_t size);
}

// Every input the fuzzer kept, the crafted seeds and any that once crashed the reader among them,
// goes through the reader again: under the sanitizer build too.
TEST(ZipCorpus, EveryInputIsReadOrRefused)
{
    tidora::test::replayCorpus("zip", tidora::fuzz::zipIndexOne);
}
