// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Plist.h"
#include "platform/PlistShape.h"

#include "support/HostilePlists.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <plist/plist.h>

using namespace tidora;

namespace {
QByteArray binaryOf(plist_t root)
{
    char* data = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    QByteArray out(data, qsizetype(length));
    free(data);
    plist_free(root);
    return out;
}

// A binary list written by hand: `objects` in order, 1-byte offsets and references, object 0 on top.
QByteArray binaryTable(const QList<QByteArray>& objects)
{
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray& o : objects) {
        offsets.append(char(out.size()));
        out += o;
    }
    const qsizetype table = out.size();
    out += offsets;
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = char(objects.size());
    trailer[31] = char(table);
    return out + trailer;
}

QByteArray nestedXml(int depth)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(depth) +
           QByteArray("</array>").repeated(depth) + "</plist>";
}
} // namespace

TEST(Plist, ValuesBecomeQtValues)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "name", plist_new_string("Editor"));
    plist_dict_set_item(dict, "count", plist_new_uint(42));
    plist_dict_set_item(dict, "ratio", plist_new_real(0.5));
    plist_dict_set_item(dict, "on", plist_new_bool(1));
    plist_dict_set_item(dict, "blob", plist_new_data("\x01\x02", 2));
    plist_dict_set_item(dict, "when", plist_new_date(0, 0)); // the list epoch, 2001-01-01
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string("a"));
    plist_array_append_item(list, plist_new_string("b"));
    plist_dict_set_item(dict, "list", list);
    plist_t mixed = plist_new_array();
    plist_array_append_item(mixed, plist_new_string("a"));
    plist_array_append_item(mixed, plist_new_uint(1));
    plist_dict_set_item(dict, "mixed", mixed);

    const auto value = Plist::parse(binaryOf(dict));
    ASSERT_TRUE(value);
    const QVariantMap map = value->toMap();
    EXPECT_EQ(Plist::text(map, QStringLiteral("name")), QStringLiteral("Editor"));
    EXPECT_EQ(Plist::text(map, QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(map.value(QStringLiteral("count")), QVariant(qint64(42)));
    EXPECT_EQ(map.value(QStringLiteral("ratio")).toDouble(), 0.5);
    EXPECT_EQ(map.value(QStringLiteral("on")), QVariant(true));
    EXPECT_EQ(map.value(QStringLiteral("blob")).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(map.value(QStringLiteral("when")).toDateTime(), QDateTime::fromSecsSinceEpoch(978307200, Qt::UTC));
    EXPECT_EQ(Plist::texts(map, QStringLiteral("list")), (QStringList{"a", "b"}));
    EXPECT_EQ(Plist::texts(map, QStringLiteral("mixed")), std::nullopt);
    EXPECT_EQ(Plist::texts(map, QStringLiteral("missing")), std::nullopt);
}

TEST(Plist, FilesAndTheirShapes)
{
    test::TestHome home;
    const QString dict = home.plist(QStringLiteral("d.plist"), {{QStringLiteral("Program"), QStringLiteral("/bin/x")}});
    const QString array = home.file(QStringLiteral("a.plist"),
                                    QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"));
    const QString broken = home.file(QStringLiteral("b.plist"), QByteArray("<?xml version=\"1.0\"?><plist><dict>"));
    const QString text = home.file(QStringLiteral("t.plist"), QByteArray("not a list at all"));

    EXPECT_EQ(Plist::readDict(dict)->value(QStringLiteral("Program")), QVariant(QStringLiteral("/bin/x")));
    EXPECT_TRUE(Plist::read(array));
    EXPECT_EQ(Plist::readDict(array), std::nullopt);
    EXPECT_EQ(Plist::read(broken), std::nullopt);
    EXPECT_EQ(Plist::read(text), std::nullopt);
    EXPECT_EQ(Plist::read(home.path(QStringLiteral("missing.plist"))), std::nullopt);
    EXPECT_EQ(Plist::read(dict, 10), std::nullopt); // over the caller's limit
}

// Shapes that would exhaust the parser are refused before it sees them: deep nesting (it recurses)
// and binary objects shared so often that building each reference would not end.
TEST(Plist, HostileShapesAreRefused)
{
    EXPECT_TRUE(Plist::parse(nestedXml(PlistShape::kMaxDepth)));
    EXPECT_EQ(Plist::parse(nestedXml(PlistShape::kMaxDepth + 1)), std::nullopt);
    EXPECT_EQ(Plist::parse(nestedXml(200000)), std::nullopt);

    // 0: [1] … n-1: [] — a chain of nested arrays.
    const auto chain = [](int n) {
        QList<QByteArray> objects;
        for (int i = 0; i < n - 1; ++i)
            objects << QByteArray("\xA1") + char(i + 1);
        objects << QByteArray("\xA0");
        return binaryTable(objects);
    };
    EXPECT_TRUE(Plist::parse(chain(100)));
    // Deeper than the limit allows needs more than 1-byte offsets; the check walks the same table.
    QByteArray deep("bplist00");
    const int n = PlistShape::kMaxDepth + 10;
    QByteArray offsets;
    for (int i = 0; i < n; ++i) {
        offsets.append(char((deep.size() >> 8) & 0xFF)).append(char(deep.size() & 0xFF));
        if (i < n - 1)
            deep += QByteArray("\xA1") + char((i + 1) >> 8) + char((i + 1) & 0xFF);
        else
            deep += QByteArray("\xA0");
    }
    const qsizetype table = deep.size();
    deep += offsets;
    QByteArray trailer(32, '\0');
    trailer[6] = 2;
    trailer[7] = 2;
    trailer[14] = char(n >> 8);
    trailer[15] = char(n & 0xFF);
    trailer[30] = char(table >> 8);
    trailer[31] = char(table & 0xFF);
    EXPECT_EQ(Plist::parse(deep + trailer), std::nullopt);

    // 0: [1, 1] … each array holds the next one twice: 2^40 nodes once expanded.
    QList<QByteArray> laughs;
    for (int i = 0; i < 40; ++i)
        laughs << QByteArray("\xA2") + char(i + 1) + char(i + 1);
    laughs << QByteArray("\xA0");
    EXPECT_EQ(Plist::parse(binaryTable(laughs)), std::nullopt);

    // A NUL inside a string or a key: libplist's getters would abort the process.
    EXPECT_EQ(Plist::parse(binaryTable({QByteArray("\x53"
                                                   "abc",
                                                   4)})),
              QVariant(QStringLiteral("abc")));
    EXPECT_EQ(Plist::parse(binaryTable({QByteArray("\x53"
                                                   "a\0b",
                                                   4)})),
              std::nullopt);
    EXPECT_EQ(Plist::parse(binaryTable({QByteArray("\x62\x00\x41\x00\x00", 5)})), std::nullopt);
    EXPECT_EQ(
        Plist::parse(binaryTable({QByteArray("\xD1\x01\x02", 3), QByteArray("\x52k\0", 3), QByteArray("\x51v", 2)})),
        std::nullopt);
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>a%1b</string></plist>";
    for (const QByteArray& nul : {QByteArray("&#0;"), QByteArray("&#x00;"), QByteArray("&#X0;"), QByteArray(1, '\0')})
        EXPECT_EQ(Plist::parse(QByteArray(xml).replace("%1", nul)), std::nullopt) << nul.toStdString();
    EXPECT_EQ(Plist::parse(QByteArray(xml).replace("%1", "&#65;")), QVariant(QStringLiteral("aAb")));

    // An array that holds itself.
    EXPECT_EQ(Plist::parse(binaryTable({QByteArray("\xA1\x00", 2)})), std::nullopt);
    // Truncated or nonsense tables: refused by the parser, without a crash.
    EXPECT_EQ(Plist::parse(binaryTable({QByteArray("\xA1\x09", 2)})), std::nullopt);
    EXPECT_EQ(Plist::parse(QByteArray("bplist00") + QByteArray(40, '\xFF')), std::nullopt);
    EXPECT_EQ(Plist::parse(QByteArray("bplist00")), std::nullopt);
}

// Long lists are read in steps that grow with their size, never with the square of a length: the
// arrays of 25,000 to 150,000 items that once took minutes, a preferences file of 1 MB, an 8 MB
// Info.plist and a 64 MB backup Info.plist. Each is read whole, within the steps its size allows,
// and the steps per item stay the same from the shortest array to the longest.
TEST(Plist, LongListsAreReadInStepsThatGrowWithTheirSize)
{
    namespace Hostile = tidora::test::HostilePlists;
    const struct {
        const char* what;
        QByteArray data;
        std::function<bool(const QVariant&)> whole;
    } cases[] = {
        {"a binary array of 25,000 items", Hostile::wideArray(25000, true),
         [](const QVariant& v) { return v.toList().size() == 25000; }},
        {"a binary array of 50,000 items", Hostile::wideArray(50000, true),
         [](const QVariant& v) { return v.toList().size() == 50000; }},
        {"a binary array of 100,000 items", Hostile::wideArray(100000, true),
         [](const QVariant& v) { return v.toList().size() == 100000; }},
        {"a binary array of 150,000 items", Hostile::wideArray(150000, true),
         [](const QVariant& v) { return v.toList().last() == QVariant(QStringLiteral("i149999")); }},
        {"an XML array of 150,000 items", Hostile::wideArray(150000, false),
         [](const QVariant& v) { return v.toList().size() == 150000; }},
        {"a preferences file of 1 MB", Hostile::longPreferences(1 << 20),
         [](const QVariant& v) { return v.toMap().value(QStringLiteral("window-positions")).toList().size() > 90000; }},
        {"an Info.plist of 8 MB", Hostile::largeInfoPlist(8 << 20),
         [](const QVariant& v) {
             return Plist::text(v.toMap(), QStringLiteral("CFBundleIdentifier")) ==
                        QStringLiteral("com.example.Large") &&
                    v.toMap().value(QStringLiteral("CFBundleDocumentTypes")).toList().size() == 150000;
         }},
        {"a backup Info.plist of 64 MB", Hostile::largeBackupInfo(64 << 20, true),
         [](const QVariant& v) {
             return v.toMap().value(QStringLiteral("Installed Applications")).toList().size() == 200000;
         }},
        {"a backup Info.plist of 16 MB in XML", Hostile::largeBackupInfo(16 << 20, false),
         [](const QVariant& v) {
             return v.toMap().value(QStringLiteral("Installed Applications")).toList().size() > 50000;
         }},
    };
    double perItemShortest = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 steps = 0;
        const auto value = Plist::parse(c.data, &steps);
        ASSERT_TRUE(value);
        EXPECT_TRUE(c.whole(*value));
        EXPECT_LE(steps, PlistShape::Work(c.data.size()).allowance());
        const qsizetype items = value->typeId() == QMetaType::QVariantList ? value->toList().size() : 0;
        if (items == 0 || !c.data.startsWith("bplist00"))
            continue;
        // The binary arrays: the same steps per item, whatever their length.
        const double perItem = double(steps) / double(items);
        if (perItemShortest == 0)
            perItemShortest = perItem;
        EXPECT_NEAR(perItem, perItemShortest, perItemShortest * 0.1) << items << " items";
    }
}
