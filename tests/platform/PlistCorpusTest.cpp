// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Corpus.h"
#include "support/HostilePlists.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Every input the fuzzer kept, the ones that once crashed libplist among them, goes through the
// reader again: under the sanitizer build too.
TEST(PlistCorpus, EveryInputParsesOrIsRefused)
{
    tidora::test::replayCorpus("plist", LLVMFuzzerTestOneInput);
}

// The deepest inputs that once crashed libplist are too large to keep as files: made here, byte for
// byte as the fuzzer first found them.
TEST(PlistCorpus, DeepInputsAreRefused)
{
    namespace Hostile = tidora::test::HostilePlists;
    const QList<QByteArray> inputs = {Hostile::deepXml(61000), Hostile::deepXmlBehindComment(40000),
                                      Hostile::deepXmlBehindCdata(40000), Hostile::deepBinaryChain(40000)};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0);
}
