// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

namespace tidora::test {

/// Every input a fuzzer kept in tests/platform/corpus/`name` goes through `readOne` (the fuzz
/// target's entry) again, which must answer 0 for each.
template <typename ReadOne>
void replayCorpus(const char* name, ReadOne readOne)
{
    const QDir corpus(QStringLiteral(TIDORA_SOURCE_DIR "/tests/platform/corpus/") + QLatin1String(name));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& file : names) {
        QFile f(corpus.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray data = f.readAll();
        EXPECT_EQ(readOne(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0)
            << file.toStdString();
    }
}

} // namespace tidora::test
