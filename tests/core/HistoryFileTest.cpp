// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryFile.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <unistd.h>

using namespace tidora;

namespace {
const QDateTime kReference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

HistoryEntry sampleEntry()
{
    HistoryEntry e;
    e.id = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"));
    e.date = kReference.addMSecs(1500);
    e.symbol = QStringLiteral("trash");
    e.title = QStringLiteral("캐시 정리");
    e.detail = QStringLiteral("2개 항목");
    // A size and a file number that a double would round.
    e.files.push_back({QStringLiteral("/home/u/a \"q\"\n.txt"), QStringLiteral("/home/u/.local/share/Trash/files/a"),
                       9007199254740993, std::numeric_limits<quint64>::max(), false});
    e.files.push_back({QStringLiteral("/home/u/사진"), QStringLiteral("/t/b"), 0, std::nullopt, std::nullopt});
    return e;
}

QByteArray validFile()
{
    HistoryEntry second = sampleEntry();
    second.id = QUuid::fromString(QStringLiteral("FFFFFFFF-0000-4000-8000-000000000001"));
    second.date = kReference.addSecs(800'000'000);
    second.restored = true;
    second.files[1].restored = true;
    second.files[1].fileID = 12;
    return HistoryFile::encode({sampleEntry(), second});
}

} // namespace

TEST(HistoryFile, WritesTheExactFormat)
{
    const QByteArray expected =
        R"([{"id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1.5,"symbol":"trash","title":"캐시 정리",)"
        R"("detail":"2개 항목","files":[{"original":"/home/u/a \"q\"\n.txt","trashed":"/home/u/.local/share/Trash/)"
        R"(files/a","size":9007199254740993,"fileID":18446744073709551615,"restored":false},)"
        R"({"original":"/home/u/사진","trashed":"/t/b","size":0}],"restored":false}])";
    EXPECT_EQ(HistoryFile::encode({sampleEntry()}), expected);
    EXPECT_EQ(HistoryFile::encode({}), QByteArray("[]"));
}

TEST(HistoryFile, RoundTripsEveryField)
{
    const auto decoded = HistoryFile::decode(validFile());
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 2);
    EXPECT_EQ(decoded->at(0), sampleEntry());
    EXPECT_EQ(decoded->at(1).date, kReference.addSecs(800'000'000));
    EXPECT_EQ(decoded->at(1).files[1].fileID, 12u);
    EXPECT_EQ(decoded->at(1).files[1].restored, true);
    EXPECT_EQ(HistoryFile::encode(*decoded), validFile());
}

TEST(HistoryFile, ReadsKeysInAnyOrderAndIgnoresStrangers)
{
    const QByteArray data =
        QByteArray("[") +
        R"({"restored":true,"extra":[1,2],"files":[{"size":-3,"trashed":"/t","original":"/o","fileID":null,)"
        R"("restored":null,"note":"x"}],"detail":"","title":"","symbol":"s","date":-86400,)"
        R"("id":"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"}])";
    const auto decoded = HistoryFile::decode(data);
    ASSERT_TRUE(decoded.has_value());
    const HistoryEntry& e = decoded->at(0);
    EXPECT_EQ(e.id, sampleEntry().id);
    EXPECT_EQ(e.date, kReference.addDays(-1));
    EXPECT_TRUE(e.restored);
    ASSERT_EQ(e.files.size(), 1);
    EXPECT_EQ(e.files[0].size, -3);
    EXPECT_FALSE(e.files[0].fileID.has_value());
    EXPECT_FALSE(e.files[0].restored.has_value());
}

namespace {
using Fields = QList<std::pair<QByteArray, QByteArray>>;

// A JSON object from (key, value) pairs; the pair named `key` gets `value`, or goes when `value` is null.
QByteArray object(Fields fields, const QByteArray& key = {}, const QByteArray& value = {})
{
    QByteArray out = "{";
    for (const auto& [k, v] : fields) {
        const QByteArray& text = k == key ? value : v;
        if (text.isNull())
            continue;
        if (out.size() > 1)
            out += ',';
        out += QByteArray("\"") + k + "\":" + text;
    }
    return out + "}";
}

const Fields kFile{{"original", "\"/o\""}, {"trashed", "\"/t\""}, {"size", "1"}};

Fields entryFields(const QByteArray& file)
{
    return {{"id", "\"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\""},
            {"date", "1"},
            {"symbol", "\"s\""},
            {"title", "\"t\""},
            {"detail", "\"d\""},
            {"files", QByteArray("[") + file + "]"},
            {"restored", "false"}};
}

// A one-entry history with one file object; `key` of the entry replaced by `value` (or left out).
QByteArray history(const QByteArray& key = {}, const QByteArray& value = {})
{
    return QByteArray("[") + object(entryFields(object(kFile)), key, value) + "]";
}

// The same with `key` of the file object replaced, added or left out.
QByteArray historyWithFile(const QByteArray& key, const QByteArray& value)
{
    Fields file = kFile;
    if (std::none_of(file.begin(), file.end(), [&](const auto& f) { return f.first == key; }))
        file.push_back({key, value});
    return QByteArray("[") + object(entryFields(object(file, key, value))) + "]";
}
} // namespace

TEST(HistoryFile, RejectsAnythingThatIsNotAWholeHistory)
{
    ASSERT_TRUE(HistoryFile::decode(history()).has_value());
    const QByteArray missing; // a null value leaves the key out

    QList<QByteArray> cases{"", "not json", "{}", "[1]", "[[]]", "null", "[] []", "[{}]"};
    for (const char* key : {"id", "date", "symbol", "title", "detail", "files", "restored"})
        cases << history(key, missing);
    for (const char* key : {"original", "trashed", "size"})
        cases << historyWithFile(key, missing);
    const std::pair<const char*, const char*> entryValues[] = {
        {"date", "\"1\""},
        {"date", "1e300"}, // no representable date
        {"restored", "0"},
        {"restored", "null"},
        {"title", "null"},
        {"files", "{}"},
        {"files", "[1]"},
        {"id", "\"0A1B2C3D4E5F-6A7B-8C9D-0E1F2A3B4C5D\""},
        {"id", "\"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\""},
        {"id", "\"0A1B2C3G-4E5F-6A7B-8C9D-0E1F2A3B4C5D\""},
        {"id", "\"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D0\""},
    };
    for (const auto& [key, value] : entryValues)
        cases << history(key, value);
    const std::pair<const char*, const char*> fileValues[] = {
        {"size", "1.5"},
        {"size", "9223372036854775808"},
        {"size", "null"},
        {"fileID", "-1"},
        {"fileID", "2.0"},
        {"fileID", "18446744073709551616"},
        {"restored", "\"yes\""},
        {"original", "\"/\xC3\""},   // broken UTF-8
        {"original", "\"\\uD800\""}, // a lone surrogate
    };
    for (const auto& [key, value] : fileValues)
        cases << historyWithFile(key, value);
    for (const QByteArray& c : cases)
        EXPECT_FALSE(HistoryFile::decode(c).has_value()) << c.toStdString();
}

// The reader takes the file as a stream of values, not a tree: a key met twice counts as its last
// value, and a value under a key of no meaning here is passed over whatever it holds, keys of ours
// inside it included.
TEST(HistoryFile, RepeatedKeysAndStrangeValuesReadAsOneValueEach)
{
    const QByteArray id = "\"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\"";
    const QByteArray file = object(kFile);
    const struct {
        const char* what;
        Fields entry;
        Fields file;
        bool read;
    } cases[] = {
        {"a stranger holding keys of ours", {{"extra", R"({"id":1,"files":{"a":[{}]},"restored":[null]})"}}, {}, true},
        {"a stranger array of objects in a file", {}, {{"note", R"([{"size":"x"},[]])"}}, true},
        {"a bad identifier, then a good one", {{"id", "\"x\""}, {"id", id}}, {}, true},
        {"a good identifier, then a bad one", {{"id", id}, {"id", "\"x\""}}, {}, false},
        {"broken files, then whole ones", {{"files", "[1]"}, {"files", "[" + file + "]"}}, {}, true},
        {"whole files, then broken ones", {{"files", "[" + file + "]"}, {"files", "[{}]"}}, {}, false},
        {"a file's bad mark, then none", {}, {{"restored", "\"yes\""}, {"restored", "null"}}, true},
        {"a file's number, then a bad one", {}, {{"fileID", "7"}, {"fileID", "\"x\""}}, false},
        {"a file's size as an object", {}, {{"size", R"({"size":1})"}}, false},
    };
    for (const auto& c : cases) {
        Fields f = kFile;
        f += c.file;
        Fields e = entryFields(object(f));
        e += c.entry;
        const QByteArray data = "[" + object(e) + "]";
        const auto decoded = HistoryFile::decode(data);
        EXPECT_EQ(decoded.has_value(), c.read) << c.what << ": " << data.toStdString();
        if (decoded && c.read) {
            ASSERT_EQ(decoded->size(), 1) << c.what;
            EXPECT_EQ(decoded->at(0).id.toString(QUuid::WithoutBraces).toUpper(),
                      QStringLiteral("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"));
            EXPECT_EQ(decoded->at(0).files.size(), 1) << c.what;
        }
    }
}

// Values the reader has no use for are passed over, yet a file is a history only when all of its
// text is well formed: a slip under an unknown key, or inside a kept text, rejects it as surely as
// one in a path. Such a value may nest far deeper than any call stack; names may be escaped.
TEST(HistoryFile, ValuesPassedOverMustStillBeWellFormed)
{
    const QByteArray deepArray = QByteArray(200000, '[') + QByteArray(200000, ']');
    const QByteArray deepObject = QByteArray(R"({"a":)").repeated(100000) + "1" + QByteArray(100000, '}');
    const struct {
        QByteArray key;
        QByteArray value;
        bool read;
    } cases[] = {
        {"extra", "[1,,2]", false},
        {"extra", "[1 2]", false},
        {"extra", R"({"a" 1})", false},
        {"extra", R"({"a":1,})", false},
        {"extra", "[1]]", false},
        {"extra", "tru", false},
        {"extra", "01", false},
        {"extra", "1.", false},
        {"extra", "1e400", false}, // no finite number
        {"extra", R"("\x")", false},
        {"extra", R"(["\uDC00"])", false}, // a lone surrogate
        {"extra", "\"a\tb\"", false},      // a control character unescaped
        {"\\q", "1", false},               // a name with a broken escape
        {"titleText", R"({"key":"k","args":[],"x":[1,,2]})", false},
        {"extra", deepArray, true},
        {"extra", deepObject, true},
        {"extra", "123456789012345678901234567890", true}, // a number no integer holds is still a number
        {"extra", "1e-400", true},
        {"extra", R"("\ud83d\ude00")", true},
        {"titleText", R"({"key":"k","args":[{"loc":{"key":"n","args":[],"x":[[{}]]}}]})", true},
    };
    for (const auto& c : cases) {
        Fields entry = entryFields(object(kFile));
        entry.push_back({c.key, c.value});
        const QByteArray data = "[" + object(entry) + "]";
        EXPECT_EQ(HistoryFile::decode(data).has_value(), c.read)
            << c.key.toStdString() << ": " << c.value.left(60).toStdString();
    }
    // The same under a key of a file, and in the names of the entry's own keys.
    EXPECT_FALSE(HistoryFile::decode(historyWithFile("note", "[1,,2]")).has_value());
    const auto escaped =
        HistoryFile::decode(R"([{"i\u0064":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1,"symbol":"s",)"
                            R"("title":"t","detail":"d","files":[],"rest\u006fred":true}])");
    ASSERT_TRUE(escaped.has_value());
    EXPECT_TRUE(escaped->at(0).restored);
}

TEST(HistoryFile, EveryTruncationIsRejectedWhole)
{
    const QByteArray data = validFile();
    for (qsizetype n = 0; n < data.size(); ++n)
        EXPECT_FALSE(HistoryFile::decode(data.left(n)).has_value()) << "cut at " << n;
    EXPECT_TRUE(HistoryFile::decode(data).has_value());
}

TEST(HistoryFile, BrokenCopyName)
{
    EXPECT_EQ(HistoryFile::brokenCopyPath(QStringLiteral("/d/history.json"), 1700000000),
              QStringLiteral("/d/history.broken-1700000000.json"));
    EXPECT_EQ(HistoryFile::brokenCopyPath(QStringLiteral("/d/h.v2.json"), 5), QStringLiteral("/d/h.v2.broken-5.json"));
    EXPECT_EQ(HistoryFile::brokenCopyPath(QStringLiteral("/d/history"), 5), QStringLiteral("/d/history.broken-5.json"));
}

TEST(HistoryFile, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles)
{
    test::TestHome home;
    const QString path = home.file(QStringLiteral("data/history.json"), QByteArray("old"));
    EXPECT_TRUE(HistoryFile::writeAtomically(path, QByteArray("[]")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[]"));
    EXPECT_EQ(QDir(home.path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("history.json")});
    EXPECT_FALSE(HistoryFile::writeAtomically(home.path(QStringLiteral("missing/history.json")), "[]"));
}

// Written as it is encoded, in pieces: a history much longer than one piece reads back byte for byte
// as its encoding, an empty one as "[]".
TEST(HistoryFile, StreamedWriteMatchesTheEncoding)
{
    test::TestHome home;
    for (const int count : {0, 1, 3000}) {
        QList<HistoryEntry> entries;
        for (int i = 0; i < count; ++i) {
            HistoryEntry e = sampleEntry();
            e.id = QUuid::createUuid();
            e.files[0].original += QString::number(i);
            entries << e;
        }
        const QString path = home.path(QStringLiteral("history.json"));
        ASSERT_TRUE(HistoryFile::writeAtomically(path, entries)) << count;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        EXPECT_EQ(written, HistoryFile::encode(entries)) << count;
        EXPECT_EQ(HistoryFile::decode(written), entries) << count;
    }
}

// Entries that keep their texts' keys and values: the original fields stay as they were (older
// readers take those), the kept texts follow them and read back whole; a kept text that is not
// as written is dropped and the stored words stand.
TEST(HistoryFile, KeptTextsFollowTheOriginalFieldsAndReadBack)
{
    HistoryEntry e = sampleEntry();
    e.titleText = Lt("캐시 정리");
    e.detailText = LocText{QStringLiteral("%1$@ 외 %2$@개"),
                           {LocText::arg(LocText::list({QStringLiteral("A"), QStringLiteral("B")}, 2)),
                            LocText::arg(Count(3)), LocText::arg(Bytes{9007199254740993})}};
    const QByteArray encoded = HistoryFile::encode({e});
    const QByteArray original = HistoryFile::encode({sampleEntry()});
    EXPECT_TRUE(encoded.startsWith(original.chopped(2))) << encoded.toStdString();
    EXPECT_TRUE(encoded.contains(R"("titleText":{"key":"캐시 정리","args":[]})")) << encoded.toStdString();
    EXPECT_TRUE(encoded.contains(R"({"size":9007199254740993})")) << encoded.toStdString();
    const auto decoded = HistoryFile::decode(encoded);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 1);
    EXPECT_EQ(decoded->at(0), e);

    const struct {
        const char* kept;
        bool read;
    } cases[] = {
        {R"({"key":"캐시 정리","args":[{"count":2}]})", true},
        {R"({"key":"캐시 정리","args":[{"loc":{"key":"앱","args":[]}}]})", true},
        {R"({"key":"캐시 정리"})", false},
        {R"({"key":"캐시 정리","args":[{"count":"2"}]})", false},
        {R"({"key":"캐시 정리","args":[{"list":["a",1],"max":2}]})", false},
        {R"({"key":7,"args":[]})", false},
    };
    for (const auto& c : cases) {
        QByteArray file = original;
        file.chop(2);
        file += ",\"titleText\":" + QByteArray(c.kept) + "}]";
        const auto read = HistoryFile::decode(file);
        ASSERT_TRUE(read.has_value()) << c.kept << " spoils nothing else";
        EXPECT_EQ(read->at(0).titleText.has_value(), c.read) << c.kept;
        EXPECT_EQ(read->at(0).title, sampleEntry().title) << c.kept;
    }
}

// Read from a descriptor: a history of several megabytes, with multi-byte characters and escapes
// all through it, reads as the same bytes do in one piece;
// a file cut short, or with one bad entry far into it, is broken, not unreadable; a descriptor that
// cannot be read is unreadable, not broken.
TEST(HistoryFile, ReadFromADescriptorAsFromBytes)
{
    test::TestHome home;
    QList<HistoryEntry> entries;
    for (int i = 0; i < 9000; ++i) {
        HistoryEntry e = sampleEntry();
        e.id = QUuid::createUuid();
        e.detail = QStringLiteral("항목 \"%1\"\n").arg(i).repeated(1 + i % 7);
        entries << e;
    }
    const QByteArray whole = HistoryFile::encode(entries);
    ASSERT_GT(whole.size(), 3 << 20) << "the file must span several blocks";
    QByteArray badMiddle = whole;
    const QByteArray entryEnd = R"(],"restored":false})";
    const qsizetype middle = badMiddle.indexOf(entryEnd, badMiddle.size() / 2);
    ASSERT_GT(middle, 0);
    badMiddle.replace(middle, entryEnd.size(), R"(],"restored":0})");
    const struct {
        const char* what;
        QByteArray data;
        bool read;
    } cases[] = {
        {"several blocks", whole, true},
        {"cut at the first seam", whole.left(1 << 20), false},
        {"cut a byte before the end", whole.chopped(1), false},
        {"one bad entry in the middle", badMiddle, false},
        {"an empty file", {}, false},
    };
    for (const auto& c : cases) {
        const QString path = home.file(QStringLiteral("history.json"), c.data);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.what;
        int readError = -1;
        const auto decoded = HistoryFile::decode(fd, readError);
        ::close(fd);
        EXPECT_EQ(readError, 0) << c.what;
        EXPECT_EQ(decoded.has_value(), c.read) << c.what;
        if (c.read && decoded) {
            EXPECT_EQ(*decoded, entries) << c.what;
        }
    }

    const int folder = ::open(QFile::encodeName(home.dir(QStringLiteral("folder"))).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    int readError = 0;
    EXPECT_FALSE(HistoryFile::decode(folder, readError).has_value());
    EXPECT_EQ(readError, EISDIR);
    ::close(folder);
}

namespace {
// Histories whose windows can be cut in awkward places: brackets, commas and quotes inside strings,
// escapes, nested stranger values, kept texts, white space around and between everything.
QList<QByteArray> windowSeeds()
{
    HistoryEntry kept = sampleEntry();
    kept.id = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    kept.detail = QStringLiteral("],[{\"a\":\\\"}, 끝");
    kept.titleText = Lt("캐시 정리");
    kept.detailText =
        LocText{QStringLiteral("%1$@ 외 %2$@개"),
                {LocText::arg(LocText::list({QStringLiteral("A,]"), QStringLiteral("B")}, 2)), LocText::arg(Count(3))}};
    QByteArray strangers = HistoryFile::encode({sampleEntry(), kept});
    strangers.replace(R"({"id")", R"({"x":[1,{"a":"],\"}"},[[]],{}], "id")");
    QByteArray spaced = validFile();
    spaced.replace(",", " ,\n\t").replace("[", "[ ").replace("}", "\r\n}");
    const QByteArray one = HistoryFile::encode({sampleEntry()}).mid(1).chopped(1);
    return {validFile(), strangers, " \n" + spaced + " \n", "[]", " [ ] ",
            // Lists the windows must not take for whole.
            "[" + one + ", ]", "[ ," + one + "]", "[" + one + ", ," + one + "]", "[" + one + "]]", "[" + one + "} ",
            "[" + one + "] x", "x [" + one + "]", "\xEF\xBB\xBF[" + one + "]", "[" + one + ", " + one};
}

// One random change of the kind that breaks a text or keeps it whole.
QByteArray damaged(QByteArray text, std::mt19937& random)
{
    static constexpr char kBytes[] = "[]{},:\"\\ \n0-.eatrufnl";
    // Half the places are next to a bracket, a brace or a comma, where cutting goes wrong.
    QList<qsizetype> marks;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (std::strchr("[]{},", text[i]) && text[i] != '\0')
            marks << i << i + 1;
    const auto at = [&](qsizetype size) {
        if (!marks.isEmpty() && random() % 2 == 0)
            return std::min(marks[qsizetype(random() % std::uint32_t(marks.size()))], size);
        return qsizetype(random() % std::uint32_t(size + 1));
    };
    const char byte = kBytes[random() % (sizeof kBytes - 1)];
    switch (random() % 6) {
    case 0:
        if (!text.isEmpty())
            text[std::min(at(text.size()), text.size() - 1)] = byte;
        break;
    case 1:
        text.insert(at(text.size()), byte);
        break;
    case 2:
        text.remove(at(text.size()), 1 + qsizetype(random() % 3));
        break;
    case 3:
        text.insert(at(text.size()), " \n");
        break;
    case 4: {
        const qsizetype from = at(text.size());
        text.insert(at(text.size()), text.mid(from, qsizetype(random() % 40)));
        break;
    }
    default:
        text.insert(at(text.size()), R"("z":[",]",{"q":[]}],)");
        break;
    }
    return text;
}
} // namespace

// The windows a long file is read in, cut wherever they fall and grown for an entry longer than
// one, read every text as the reading in one piece does: the same entries from each whole history,
// nothing from any damaged one.
TEST(HistoryFile, WindowsReadAsOnePiece)
{
    std::mt19937 random(20261217);
    int whole = 0, broken = 0;
    for (const QByteArray& seed : windowSeeds()) {
        for (int round = 0; round < 1200; ++round) {
            QByteArray text = seed;
            for (int changes = round % 4; changes > 0; --changes)
                text = damaged(text, random);
            const auto inOnePiece = HistoryFile::decodeInOnePiece(text);
            (inOnePiece ? whole : broken) += 1;
            for (const std::size_t window : {64, 100, 257, 4096}) {
                const auto inWindows = HistoryFile::decodeInWindows(text, window);
                ASSERT_EQ(inWindows.has_value(), inOnePiece.has_value()) << window << ": " << text.toStdString();
                if (inOnePiece) {
                    ASSERT_EQ(*inWindows, *inOnePiece) << window << ": " << text.toStdString();
                }
            }
            ASSERT_EQ(HistoryFile::decode(text), inOnePiece) << text.toStdString();
        }
    }
    // Both kinds met often enough to mean something.
    EXPECT_GT(whole, 1500);
    EXPECT_GT(broken, 1500);
}

// A file cut short after it was opened reads as what is left of it: broken, not unreadable, and
// no crash however far it is cut.
TEST(HistoryFile, FileCutShortAfterOpeningIsBroken)
{
    test::TestHome home;
    QList<HistoryEntry> entries;
    for (int i = 0; i < 4000; ++i) {
        HistoryEntry e = sampleEntry();
        e.id = QUuid::createUuid();
        entries << e;
    }
    const QByteArray whole = HistoryFile::encode(entries);
    for (const qsizetype keep : {qsizetype(0), qsizetype(1), whole.size() / 2, whole.size() - 1}) {
        const QString path = home.file(QStringLiteral("history.json"), whole);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(keep)), 0);
        int readError = -1;
        EXPECT_FALSE(HistoryFile::decode(fd, readError).has_value()) << keep;
        EXPECT_EQ(readError, 0) << keep;
        ::close(fd);
    }
}
