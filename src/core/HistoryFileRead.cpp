// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryFile.h"

#include "core/JsonListWindows.h"
#include "core/JsonText.h"
#include "core/LocText.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::HistoryFile {

namespace {

namespace od = JsonText::od;
using JsonScalar = JsonText::Scalar;
using JsonText::scalar;

// 8-4-4-4-12 hexadecimal digits; either case is read, upper case is written. Checked on the bytes
// as read, so no text is made for a value that is only looked at.
std::optional<QUuid> uuid(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = char(c | 0x20);
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
        if (dash ? c != '-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(QLatin1StringView(text.data(), qsizetype(text.size())));
}

QString utf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The last text read for one field and the text made of it. Symbols, titles and often details
// repeat from entry to entry: an equal value shares that text instead of making another.
class Repeated {
public:
    const QString& text(std::string_view bytes)
    {
        if (!m_made || bytes != m_bytes) {
            m_bytes = bytes;
            m_text = utf8(bytes);
            m_made = true;
        }
        return m_text;
    }

private:
    std::string m_bytes;
    QString m_text;
    bool m_made = false;
};

// What the last occurrence of a key held.
enum class Field { absent, valid, invalid };

Field check(bool ok)
{
    return ok ? Field::valid : Field::invalid;
}

// Reads the history straight from the parsed text into entries, with no document tree in between.
// Follows the rules of the file: keys in any order, unknown keys skipped whatever they hold (but
// still well formed), a key met twice counts as its last value, optional keys missing or null
// both mean absent, and anything else out of place rejects the whole file. Every function gives
// false when the text is not well formed or not a history.
class HistoryDecoder {
public:
    /// `total`: how long the whole text is, as far as known, to size the list.
    explicit HistoryDecoder(std::size_t total) : m_total(total) {}

    /// Reads the list in `doc`, parsed from `text`, which starts at `offset` of the whole text: the
    /// whole of it or a window of it. How many entries it held, or -1 when it is not a history.
    qsizetype read(od::document& doc, std::string_view text, std::size_t offset)
    {
        m_window = text;
        m_offset = offset;
        const qsizetype before = m_entries.size();
        od::array list;
        if (doc.get_array().get(list))
            return -1;
        for (auto item : list) {
            od::value v;
            od::object o;
            if (item.get(v) || v.get_object().get(o) || !entry(o, v))
                return -1;
        }
        // Nothing may follow the list.
        const char* rest = nullptr;
        if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            return -1;
        return m_entries.size() - before;
    }

    QList<HistoryEntry> take() { return std::move(m_entries); }

private:
    enum class Key {
        other,
        id,
        date,
        symbol,
        title,
        detail,
        files,
        restored,
        titleText,
        detailText,
        original,
        trashed,
        size,
        fileID
    };

    template <typename Fields, std::size_t N>
    static Field* fieldFor(Fields& fields, const std::pair<Key, Field Fields::*> (&slots)[N], Key key)
    {
        for (const auto& [k, member] : slots)
            if (k == key)
                return &(fields.*member);
        return nullptr;
    }

    struct EntryFields {
        HistoryEntry value;
        Field id = Field::absent, date = Field::absent, symbol = Field::absent, title = Field::absent,
              detail = Field::absent, files = Field::absent, restored = Field::absent;
        bool complete() const
        {
            return id == Field::valid && date == Field::valid && symbol == Field::valid && title == Field::valid &&
                   detail == Field::valid && files == Field::valid && restored == Field::valid;
        }
        // The state kept for `key`; none for a key this object does not hold.
        Field* slot(Key key)
        {
            static constexpr std::pair<Key, Field EntryFields::*> slots[] = {
                {Key::id, &EntryFields::id},         {Key::date, &EntryFields::date},
                {Key::symbol, &EntryFields::symbol}, {Key::title, &EntryFields::title},
                {Key::detail, &EntryFields::detail}, {Key::files, &EntryFields::files},
                {Key::restored, &EntryFields::restored},
            };
            return fieldFor(*this, slots, key);
        }
    };
    struct FileFields {
        TrashedFile value;
        Field original = Field::absent, trashed = Field::absent, size = Field::absent;
        Field fileID = Field::absent, restored = Field::absent;
        bool complete() const
        {
            return original == Field::valid && trashed == Field::valid && size == Field::valid &&
                   fileID != Field::invalid && restored != Field::invalid;
        }
        Field* slot(Key key)
        {
            static constexpr std::pair<Key, Field FileFields::*> slots[] = {
                {Key::original, &FileFields::original}, {Key::trashed, &FileFields::trashed},
                {Key::size, &FileFields::size},         {Key::fileID, &FileFields::fileID},
                {Key::restored, &FileFields::restored},
            };
            return fieldFor(*this, slots, key);
        }
    };

    static Key entryKey(std::string_view name)
    {
        using namespace std::string_view_literals;
        static constexpr std::pair<std::string_view, Key> keys[] = {
            {"id"sv, Key::id},         {"date"sv, Key::date},   {"symbol"sv, Key::symbol},     {"title"sv, Key::title},
            {"detail"sv, Key::detail}, {"files"sv, Key::files}, {"restored"sv, Key::restored},
            {"titleText"sv, Key::titleText}, {"detailText"sv, Key::detailText},
        };
        for (const auto& [text, key] : keys)
            if (name == text)
                return key;
        return Key::other;
    }
    static Key fileKey(std::string_view name)
    {
        using namespace std::string_view_literals;
        static constexpr std::pair<std::string_view, Key> keys[] = {
            {"original"sv, Key::original}, {"trashed"sv, Key::trashed},   {"size"sv, Key::size},
            {"fileID"sv, Key::fileID},     {"restored"sv, Key::restored},
        };
        for (const auto& [text, key] : keys)
            if (name == text)
                return key;
        return Key::other;
    }

    // A value not read as its key's scalar: skipped, and the key's field, if it has one, no longer whole.
    // False only when the value is not well formed.
    template <typename Fields> bool passOver(od::value& v, od::json_type type, Fields& fields, Key key)
    {
        if (!m_skipper.discard(v, type))
            return false;
        if (Field* spoilt = fields.slot(key))
            *spoilt = Field::invalid;
        return true;
    }

    bool entry(od::object o, od::value& at)
    {
        EntryFields fields;
        HistoryEntry& e = fields.value;
        const bool wellFormed = JsonText::eachMember(o, [&](std::string_view name, od::value& v, od::json_type type) {
            const Key key = entryKey(name);
            const bool container = type == od::json_type::array || type == od::json_type::object;
            if (key == Key::files && type == od::json_type::array) {
                od::array a;
                if (v.get_array().get(a) || !files(a, fields))
                    return false;
                return true;
            }
            if (key == Key::titleText || key == Key::detailText) {
                std::optional<LocText>& kept = key == Key::titleText ? e.titleText : e.detailText;
                kept.reset();
                if (type == od::json_type::object) {
                    if (!keptText(v, 0, kept, key == Key::titleText ? m_titleKeys : m_detailKeys))
                        return false;
                } else if (!m_skipper.discard(v, type)) {
                    return false;
                }
                return true;
            }
            if (key == Key::other || container) {
                if (!passOver(v, type, fields, key))
                    return false;
                return true;
            }
            JsonScalar s;
            if (!scalar(v, type, s))
                return false;
            switch (key) {
            case Key::id: {
                const auto id = s.kind == JsonScalar::Kind::string ? uuid(s.text) : std::nullopt;
                fields.id = check(id.has_value());
                if (id)
                    e.id = *id;
                break;
            }
            case Key::date: {
                const bool ok = s.isNumber() && std::isfinite(s.number) && std::fabs(s.number) <= kMaxSeconds;
                fields.date = check(ok);
                if (ok)
                    e.date = QDateTime::fromMSecsSinceEpoch(kReferenceMs + std::llround(s.number * 1000.0), Qt::UTC);
                break;
            }
            case Key::symbol:
            case Key::title:
            case Key::detail: {
                const bool ok = s.kind == JsonScalar::Kind::string;
                Field& f = key == Key::symbol ? fields.symbol : key == Key::title ? fields.title : fields.detail;
                f = check(ok);
                if (ok) {
                    if (key == Key::symbol)
                        e.symbol = m_symbols.text(s.text);
                    else if (key == Key::title)
                        e.title = m_titles.text(s.text);
                    else
                        e.detail = m_details.text(s.text);
                }
                break;
            }
            case Key::restored:
                fields.restored = check(s.kind == JsonScalar::Kind::boolean);
                e.restored = s.boolean;
                break;
            default:
                // Files given as a scalar.
                if (Field* spoilt = fields.slot(key))
                    *spoilt = Field::invalid;
                break;
            }
            return true;
        });
        // An entry ends: one that is not whole rejects the file at once.
        if (!wellFormed || !fields.complete())
            return false;
        share(e.titleText, m_lastTitleText);
        share(e.detailText, m_lastDetailText);
        m_entries.push_back(std::move(e));
        if (std::size_t(m_entries.size()) == kSample)
            reserveRest(m_offset + std::size_t(at.raw_json_token().data() - m_window.data()));
        return true;
    }

    // A kept text equal to the one of the entry before takes that one's memory instead of its own:
    // most entries keep the same texts with the same values.
    static void share(std::optional<LocText>& kept, std::optional<LocText>& last)
    {
        if (kept == last)
            kept = last;
        else
            last = kept;
    }

    // The items of one entry: the whole list counts only when every item in it is whole.
    bool files(od::array list, EntryFields& fields)
    {
        QList<TrashedFile>& into = fields.value.files;
        into.clear();
        fields.files = Field::valid;
        const auto spoil = [&] { fields.files = Field::invalid; };
        return eachObject(list, spoil, [&](od::value& v) {
            od::object o;
            FileFields file;
            if (v.get_object().get(o) || !trashedFile(o, file))
                return false;
            if (file.complete())
                into.push_back(std::move(file.value));
            else
                spoil();
            return true;
        });
    }

    // Calls `each(value)` for every object in `list`, and `other()` for every value of another type,
    // which is skipped. False at the first value that is not well formed or for which `each` gives false.
    template <typename Other, typename Each> bool eachObject(od::array list, Other&& other, Each&& each)
    {
        for (auto item : list) {
            od::value v;
            od::json_type type;
            if (item.get(v) || v.type().get(type))
                return false;
            if (type == od::json_type::object) {
                if (!each(v))
                    return false;
                continue;
            }
            other();
            if (!m_skipper.discard(v, type))
                return false;
        }
        return true;
    }

    bool trashedFile(od::object o, FileFields& file)
    {
        TrashedFile& f = file.value;
        return JsonText::eachMember(o, [&](std::string_view name, od::value& v, od::json_type type) {
            const Key key = fileKey(name);
            if (key == Key::other || type == od::json_type::array || type == od::json_type::object) {
                if (!passOver(v, type, file, key))
                    return false;
                return true;
            }
            JsonScalar s;
            if (!scalar(v, type, s))
                return false;
            using Kind = JsonScalar::Kind;
            switch (key) {
            case Key::original:
            case Key::trashed: {
                const bool ok = s.kind == Kind::string;
                (key == Key::original ? file.original : file.trashed) = check(ok);
                if (ok)
                    (key == Key::original ? f.original : f.trashed) = utf8(s.text);
                break;
            }
            case Key::size: {
                const bool ok =
                    s.kind == Kind::integer || (s.kind == Kind::unsignedInteger &&
                                                s.unsignedInteger <= std::uint64_t(std::numeric_limits<qint64>::max()));
                file.size = check(ok);
                f.size = s.asSigned();
                break;
            }
            case Key::fileID:
                // Null is the same as missing.
                file.fileID = check(s.kind == Kind::null || s.kind == Kind::unsignedInteger);
                f.fileID = s.kind == Kind::unsignedInteger ? std::optional<quint64>(s.unsignedInteger) : std::nullopt;
                break;
            case Key::restored:
                file.restored = check(s.kind == Kind::null || s.kind == Kind::boolean);
                f.restored = s.kind == Kind::boolean ? std::optional<bool>(s.boolean) : std::nullopt;
                break;
            default:
                break;
            }
            return true;
        });
    }

    // A kept text, or nothing in `kept` when any part is not as it is written (the stored words are
    // shown then); false only when the text is not well formed. Keys in any order, the last of a
    // key counting; an argument is read as the first of text, count, size, list and nested text
    // that it holds with the right type.
    bool keptText(od::value& v, int depth, std::optional<LocText>& kept, Repeated& keys)
    {
        kept.reset();
        if (depth > 4)
            return m_skipper.passOver(v);
        od::object o;
        if (v.get_object().get(o))
            return false;
        LocText read;
        bool hasKey = false, hasArgs = false;
        const bool wellFormed =
            JsonText::eachMember(o, [&](std::string_view name, od::value& value, od::json_type type) {
                if (name == "args" && type == od::json_type::array) {
                    od::array a;
                    if (value.get_array().get(a) || !keptArgs(a, depth, read.args, hasArgs))
                        return false;
                    return true;
                }
                if (name == "key" && type == od::json_type::string) {
                    std::string_view bytes;
                    if (!JsonText::text(value, bytes))
                        return false;
                    read.key = keys.text(bytes);
                    hasKey = true;
                    return true;
                }
                if (name == "key")
                    hasKey = false;
                else if (name == "args")
                    hasArgs = false;
                return m_skipper.discard(value, type);
            });
        if (!wellFormed)
            return false;
        if (hasKey && hasArgs)
            kept = std::move(read);
        return true;
    }

    // `whole` tells whether every argument could be read.
    bool keptArgs(od::array list, int depth, QList<LocText::Arg>& args, bool& whole)
    {
        args.clear();
        whole = true;
        return eachObject(
            list, [&] { whole = false; },
            [&](od::value& v) {
                LocText::Arg arg;
                bool made = false;
                if (!keptArg(v, depth, arg, made))
                    return false;
                whole = whole && made;
                if (whole)
                    args << std::move(arg);
                return true;
            });
    }

    bool keptArg(od::value& v, int depth, LocText::Arg& arg, bool& made)
    {
        // The last value of each key that could make the argument, as far as its type allows.
        enum Slot { textSlot, countSlot, sizeSlot, maxSlot, listSlot, nestedSlot, slots };
        bool has[slots] = {};
        QString text;
        qint64 numbers[slots] = {};
        bool listSpoilt = false;
        QStringList names;
        std::optional<LocText> nestedText;

        od::object o;
        if (v.get_object().get(o))
            return false;
        const bool wellFormed =
            JsonText::eachMember(o, [&](std::string_view name, od::value& value, od::json_type type) {
                const bool container = type == od::json_type::array || type == od::json_type::object;
                if (name == "list" && type == od::json_type::array) {
                    od::array a;
                    if (value.get_array().get(a))
                        return false;
                    has[listSlot] = true;
                    listSpoilt = false;
                    names.clear();
                    for (auto n : a) {
                        od::value each;
                        od::json_type eachType;
                        if (n.get(each) || each.type().get(eachType))
                            return false;
                        JsonScalar s;
                        if (eachType == od::json_type::string) {
                            if (!scalar(each, eachType, s))
                                return false;
                            names << utf8(s.text);
                            continue;
                        }
                        listSpoilt = true;
                        if (!m_skipper.discard(each, eachType))
                            return false;
                    }
                    return true;
                }
                if (name == "loc" && type == od::json_type::object) {
                    has[nestedSlot] = true;
                    if (!keptText(value, depth + 1, nestedText, m_nestedKeys))
                        return false;
                    return true;
                }
                const Slot slot = name == "text"    ? textSlot
                                  : name == "count" ? countSlot
                                  : name == "size"  ? sizeSlot
                                  : name == "max"   ? maxSlot
                                  : name == "list"  ? listSlot
                                  : name == "loc"   ? nestedSlot
                                                    : slots;
                if (slot != slots)
                    has[slot] = false;
                if (container || slot == slots || slot == listSlot || slot == nestedSlot) {
                    if (!m_skipper.discard(value, type))
                        return false;
                    return true;
                }
                JsonScalar s;
                if (!scalar(value, type, s))
                    return false;
                if (slot == textSlot) {
                    has[slot] = s.kind == JsonScalar::Kind::string;
                    if (has[slot])
                        text = utf8(s.text);
                } else {
                    has[slot] = s.isInteger();
                    numbers[slot] = s.asSigned();
                }
                return true;
            });
        if (!wellFormed)
            return false;

        made = true;
        if (has[textSlot]) {
            arg = LocText::arg(text);
        } else if (has[countSlot]) {
            arg = LocText::arg(Count(numbers[countSlot]));
        } else if (has[sizeSlot]) {
            arg = LocText::arg(Bytes{numbers[sizeSlot]});
        } else if (has[listSlot]) {
            made = has[maxSlot] && !listSpoilt;
            arg.kind = LocText::Arg::Kind::list;
            arg.number = numbers[maxSlot];
            arg.names = std::move(names);
        } else if (has[nestedSlot] && nestedText) {
            arg = LocText::arg(*nestedText);
        } else {
            made = false;
        }
        return true;
    }

    static constexpr std::size_t kSample = 512;
    // No whole entry is shorter than this many bytes.
    static constexpr std::size_t kLeastEntryBytes = 90;

    // Sizes the list once the first entries have shown how many bytes an entry takes, so a long
    // history is not moved again and again as it grows.
    void reserveRest(std::size_t read)
    {
        const std::size_t total = m_total;
        if (read == 0 || total <= read)
            return;
        const std::size_t expected =
            std::min(total / read * kSample + (total % read) * kSample / read, total / kLeastEntryBytes);
        // An eighth more for entries a little shorter than the first ones.
        m_entries.reserve(qsizetype(expected + expected / 8));
        // A long list is written into fresh memory from start to end.
        JsonText::adviseHugePages(m_entries.constData(), std::size_t(m_entries.capacity()) * sizeof(HistoryEntry));
    }

    std::size_t m_total;
    std::string_view m_window;
    std::size_t m_offset = 0;
    QList<HistoryEntry> m_entries;
    JsonText::Skipper m_skipper;
    Repeated m_symbols, m_titles, m_details;
    Repeated m_titleKeys, m_detailKeys, m_nestedKeys;
    std::optional<LocText> m_lastTitleText, m_lastDetailText;
};

// Parses `text` into entries in one piece. `memoryError` is set when the parser could not get its
// memory or the file is beyond what it can take, which says nothing about the file being a history.
std::optional<QList<HistoryEntry>> parseWhole(JsonText::PaddedText& text, int& memoryError)
{
    memoryError = 0;
    od::parser parser;
    od::document doc;
    if (const auto error = parser.iterate(text.view()).get(doc)) {
        if (error == simdjson::MEMALLOC)
            memoryError = ENOMEM;
        else if (error == simdjson::CAPACITY)
            memoryError = EFBIG;
        return std::nullopt;
    }
    HistoryDecoder decoder(text.text().size());
    if (decoder.read(doc, text.text(), 0) < 0)
        return std::nullopt;
    return decoder.take();
}

// Small enough that the window and the parser's index of it stay in the processor's cache, large
// enough that the per-window work does not show.
constexpr std::size_t kWindow = std::size_t(256) << 10;

// The entries read window by window, or why not: `unsure` when only a reading in one piece can say
// whether the text is a history, `error` set when reading failed or memory ran out.
std::optional<QList<HistoryEntry>> parseWindows(const JsonText::ListWindows::Fill& fill, std::size_t total,
                                                std::size_t window, int& error, bool& unsure)
{
    unsure = false;
    od::parser parser;
    HistoryDecoder decoder(total);
    int parseError = 0;
    const auto take = [&](simdjson::padded_string_view text, std::size_t offset) -> qsizetype {
        od::document doc;
        if (const auto failed = parser.iterate(text).get(doc)) {
            if (failed == simdjson::MEMALLOC)
                parseError = ENOMEM;
            return -1;
        }
        return decoder.read(doc, text, offset);
    };
    JsonText::ListWindows windows(window);
    switch (windows.read(fill, take, error)) {
    case JsonText::ListWindows::Outcome::read:
        return decoder.take();
    case JsonText::ListWindows::Outcome::readFailed:
        return std::nullopt;
    case JsonText::ListWindows::Outcome::stopped:
        error = parseError;
        unsure = parseError == 0;
        return std::nullopt;
    case JsonText::ListWindows::Outcome::unsure:
        unsure = true;
        return std::nullopt;
    }
    return std::nullopt;
}

// `piece` > 0 gives the text in pieces of 1 to `piece` bytes, so a window can end anywhere.
JsonText::ListWindows::Fill fillFrom(const QByteArray& data, std::size_t piece = 0)
{
    return [&data, piece, at = qsizetype(0), calls = std::size_t(0)](char* into, std::size_t room) mutable {
        if (piece > 0)
            room = std::min(room, 1 + calls++ * 37 % piece);
        const qsizetype n = std::min(qsizetype(room), data.size() - at);
        std::memcpy(into, data.constData() + at, std::size_t(n));
        at += n;
        return n;
    };
}

} // namespace

std::optional<QList<HistoryEntry>> decodeInOnePiece(const QByteArray& data)
{
    JsonText::PaddedText text;
    if (!text.assign(data.constData(), std::size_t(data.size())))
        return std::nullopt;
    int memoryError = 0;
    return parseWhole(text, memoryError);
}

std::optional<QList<HistoryEntry>> decodeInWindows(const QByteArray& data, std::size_t window)
{
    int error = 0;
    bool unsure = false;
    return parseWindows(fillFrom(data, window / 2), std::size_t(data.size()), window, error, unsure);
}

std::optional<QList<HistoryEntry>> decode(const QByteArray& data)
{
    int error = 0;
    bool unsure = false;
    auto entries = parseWindows(fillFrom(data), std::size_t(data.size()), kWindow, error, unsure);
    // A text the windows cannot vouch for is judged the way it always was.
    if (!entries && unsure)
        return decodeInOnePiece(data);
    return entries;
}

std::optional<QList<HistoryEntry>> decode(int fd, int& readError)
{
    std::size_t expected = 0;
    if (struct stat info{}; ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        expected = std::size_t(info.st_size);
    const auto fill = [fd](char* into, std::size_t room) { return FileIo::readSome(fd, into, qsizetype(room)); };
    bool unsure = false;
    auto entries = parseWindows(fill, expected, kWindow, readError, unsure);
    if (entries || !unsure)
        return entries;
    // A text the windows cannot vouch for is judged the way it always was, read again in one piece.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        readError = errno;
        return std::nullopt;
    }
    JsonText::PaddedText text;
    if (!text.readAll(fd, expected + 1, readError))
        return std::nullopt;
    return parseWhole(text, readError);
}

} // namespace tidora::HistoryFile
