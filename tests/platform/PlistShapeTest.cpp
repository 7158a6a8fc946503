// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Plist.h"
#include "platform/PlistShape.h"

#include "support/HostilePlists.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <random>
#include <vector>

using namespace tidora;
namespace Hostile = tidora::test::HostilePlists;

namespace {
// What libplist really built, walked without recursion.
PlistShape::Shape built(plist_t root)
{
    PlistShape::Shape shape;
    std::vector<std::pair<plist_t, int>> todo{{root, 1}};
    while (!todo.empty()) {
        const auto [node, depth] = todo.back();
        todo.pop_back();
        shape.depth = std::max(shape.depth, depth);
        ++shape.nodes;
        uint64_t length = 0;
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            plist_get_string_ptr(node, &length);
            shape.bytes += qint64(length);
            break;
        case PLIST_DATA:
            plist_get_data_ptr(node, &length);
            shape.bytes += qint64(length);
            break;
        case PLIST_ARRAY:
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                todo.push_back({plist_array_get_item(node, i), depth + 1});
            break;
        case PLIST_DICT: {
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    free(key);
                    break;
                }
                // The key is a node of its own in the tree.
                ++shape.nodes;
                shape.bytes += qint64(strlen(key));
                shape.depth = std::max(shape.depth, depth + 1);
                free(key);
                todo.push_back({value, depth + 1});
            }
            free(it);
            break;
        }
        default:
            break;
        }
    }
    return shape;
}

QList<QByteArray> corpus()
{
    const QDir dir(QStringLiteral(TIDORA_SOURCE_DIR "/tests/platform/corpus/plist"));
    QList<QByteArray> inputs;
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            inputs << f.readAll();
    }
    return inputs;
}
} // namespace

// The inputs that once crashed or exhausted the reader, and their harmless sizes: each comes back
// refused (never parsed) or read, within bounded memory, whatever its size on disk.
TEST(PlistShape, HostileInputsAreRefusedBeforeParsing)
{
    const struct {
        const char* what;
        QByteArray data;
        bool read;
    } cases[] = {
        {"920 KB of nested XML arrays", Hostile::deepXml(61000), false},
        {"nested XML behind closing tags in a comment", Hostile::deepXmlBehindComment(61000), false},
        {"nested XML behind closing tags in CDATA", Hostile::deepXmlBehindCdata(61000), false},
        {"a binary chain 40,000 deep with 16-byte counts", Hostile::deepBinaryChain(40000), false},
        {"a short binary chain with 16-byte counts", Hostile::deepBinaryChain(3), false},
        {"a 4 KB string referenced 14^5 times", Hostile::sharedObjectBomb(5, 14, 3000), false},
        {"arrays holding the next twice, 40 deep", Hostile::sharedObjectBomb(40, 2, 1), false},
        {"nesting at the limit", Hostile::deepXml(PlistShape::kMaxDepth), true},
        {"a comment that hides a few tags", Hostile::deepXmlBehindComment(20), true},
        {"a CDATA section that hides a few tags", Hostile::deepXmlBehindCdata(20), true},
        {"a 3 KB string referenced 14^2 times", Hostile::sharedObjectBomb(2, 14, 3000), true},
    };
    for (const auto& c : cases) {
        const auto value = Plist::parse(c.data);
        EXPECT_EQ(value.has_value(), c.read) << c.what << " (" << c.data.size() << " bytes)";
        EXPECT_EQ(PlistShape::allowed(c.data), c.read) << c.what;
    }
    // What is read keeps every shared copy: the check counts them, it does not drop them.
    const auto shared = Plist::parse(Hostile::sharedObjectBomb(2, 14, 3000));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->toList().size(), 14);
    EXPECT_EQ(shared->toList().first().toList().last().toString(), QString(3000, QLatin1Char('x')));
}

// The budget grows with the list: a large list of real data is read, the same bytes spent on
// shared references are not.
TEST(PlistShape, BudgetFollowsTheSizeOfTheList)
{
    EXPECT_EQ(PlistShape::budget(0), 16LL * 1024 * 1024);
    EXPECT_EQ(PlistShape::budget(1000), 16LL * 1024 * 1024 + 2000);

    plist_t dict = plist_new_dict();
    const QByteArray blob(24 * 1024 * 1024, 'b');
    plist_dict_set_item(dict, "blob", plist_new_data(blob.constData(), uint64_t(blob.size())));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    const QByteArray big(bytes, qsizetype(length));
    free(bytes);
    plist_free(dict);
    const auto value = Plist::parse(big);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toMap().value(QStringLiteral("blob")).toByteArray().size(), blob.size());
}

// The check reads the bytes as libplist does, never seeing less than it builds: for every input it
// lets through, libplist's tree is no deeper, no larger and holds no more bytes than measured. The
// corpus, the hostile shapes at harmless sizes, and many mutations of them (tokens that move where a
// comment, a CDATA section, a quote or a tag ends; bytes of binary markers and counts).
TEST(PlistShape, NeverMeasuresLessThanTheParserBuilds)
{
    QList<QByteArray> seeds = corpus();
    seeds << Hostile::deepXmlBehindComment(30) << Hostile::deepXmlBehindCdata(30) << Hostile::deepXml(40)
          << Hostile::sharedObjectBomb(3, 5, 40)
          << "<plist><dict><key>a</key><array><dict><key>b</key><string>c</string></dict></array></dict></plist>"
          << "<?xml version=\"1.0\"?><!DOCTYPE plist \"x\"><plist><array/><array><true/></array></plist>";
    const QList<QByteArray> tokens = {"<!--",   "-->",     "<![CDATA[", "]]>",      "\"",    "<array>", "</array>",
                                      "<dict>", "</dict>", "<key>k</key>", "<array/>", "<?",  "?>",      "/>",
                                      "<",      ">",       "<string>",  "</string>", "</plist>", " "};
    std::mt19937 random(20240611);
    int accepted = 0;
    int compared = 0;
    const auto check = [&](const QByteArray& data) {
        const auto shape = PlistShape::measure(data);
        if (!shape)
            return;
        ++accepted;
        plist_t root = nullptr;
        plist_from_memory(data.constData(), uint32_t(data.size()), &root);
        if (!root)
            return;
        ++compared;
        const PlistShape::Shape real = built(root);
        plist_free(root);
        EXPECT_LE(real.depth, shape->depth) << data.left(300).toStdString();
        EXPECT_LE(real.nodes, shape->nodes) << data.left(300).toStdString();
        EXPECT_LE(real.bytes, shape->bytes) << data.left(300).toStdString();
    };
    for (const QByteArray& seed : std::as_const(seeds)) {
        check(seed);
        if (seed.isEmpty() || seed.size() > 64 * 1024)
            continue;
        for (int round = 0; round < 300; ++round) {
            QByteArray data = seed;
            const int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits && !data.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % quint32(data.size()));
                if (data.startsWith("bplist00")) {
                    if (at >= 8)
                        data[at] = char(random() % 256);
                } else if (random() % 3 == 0) {
                    data.remove(at, 1 + qsizetype(random() % 8));
                } else {
                    data.insert(at, tokens.at(qsizetype(random() % quint32(tokens.size()))));
                }
            }
            check(data);
        }
    }
    // Enough of them must get through to the parser for the comparison to mean something.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(compared, 500);
}
