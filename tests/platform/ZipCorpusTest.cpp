// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tidora::fuzz {
int zipIndexOne(const uint8_t* data, size_t size);
}

// Every input the fuzzer kept, the crafted seeds and any that once crashed the reader among them,
// goes through the reader again: under the sanitizer build too.
TEST(ZipCorpus, EveryInputIsReadOrRefused)
{
    const QDir corpus(QStringLiteral(TIDORA_SOURCE_DIR "/tests/platform/corpus/zip"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = f.readAll();
        EXPECT_EQ(tidora::fuzz::zipIndexOne(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0)
            << name.toStdString();
    }
}
