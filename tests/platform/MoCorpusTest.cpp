// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tidora::fuzz {
int moCatalogOne(const uint8_t* data, size_t size);
}

// Every input the fuzzer kept, the crafted seeds among them, goes through the catalogue reader again:
// under the sanitizer build too.
TEST(MoCorpus, EveryInputIsReadOrRefused)
{
    const QDir corpus(QStringLiteral(TIDORA_SOURCE_DIR "/tests/platform/corpus/mo"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = f.readAll();
        EXPECT_EQ(tidora::fuzz::moCatalogOne(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())),
                  0)
            << name.toStdString();
    }
}
