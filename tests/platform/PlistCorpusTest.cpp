// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HostilePlists.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Every input the fuzzer kept, the ones that once crashed libplist among them, goes through the
// reader again: under the sanitizer build too.
TEST(PlistCorpus, EveryInputParsesOrIsRefused)
{
    const QDir corpus(QStringLiteral(TIDORA_SOURCE_DIR "/tests/platform/corpus/plist"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0)
            << name.toStdString();
    }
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
