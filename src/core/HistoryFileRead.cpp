#include "core/HistoryFile.h"

#include "core/LocText.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tidora::HistoryFile {

namespace {

// 8-4-4-4-12 hexadecimal digits; either case is read, upper case is written. Checked on the bytes
// as read, so no text is made for a value that is only looked at.
std::optional<QUuid> uuid(const std::string& text)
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

// The last text read for one field and the text made of it. Symbols, titles and often details
// repeat from entry to entry: an equal value shares that text instead of making another.
class Repeated {
public:
    const QString& text(const std::string& bytes)
    {
        if (!m_made || bytes != m_bytes) {
            m_bytes = bytes;
            m_text = QString::fromStdString(bytes);
            m_made = true;
        }
        return m_text;
    }

private:
    std::string m_bytes;
    QString m_text;
    bool m_made = false;
};

using KeptJson = nlohmann::ordered_json;

const KeptJson* keptMember(const KeptJson& o, const char* key)
{
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

std::optional<QString> keptString(const KeptJson& o, const char* key)
{
    const KeptJson* v = keptMember(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get_ref<const std::string&>());
}

// A kept text, or nothing when any part is not as it is written (the stored words are shown then).
std::optional<LocText> decodeKept(const KeptJson& o, int depth = 0)
{
    auto key = keptString(o, "key");
    const KeptJson* args = keptMember(o, "args");
    if (depth > 4 || !key || !args || !args->is_array())
        return std::nullopt;
    LocText t{*key, {}};
    for (const KeptJson& a : *args) {
        if (!a.is_object())
            return std::nullopt;
        LocText::Arg arg;
        if (auto text = keptString(a, "text")) {
            arg = LocText::arg(*text);
        } else if (const KeptJson* n = keptMember(a, "count"); n && n->is_number_integer()) {
            arg = LocText::arg(Count(n->get<int64_t>()));
        } else if (const KeptJson* n = keptMember(a, "size"); n && n->is_number_integer()) {
            arg = LocText::arg(Bytes{n->get<int64_t>()});
        } else if (const KeptJson* list = keptMember(a, "list"); list && list->is_array()) {
            const KeptJson* max = keptMember(a, "max");
            if (!max || !max->is_number_integer())
                return std::nullopt;
            arg.kind = LocText::Arg::Kind::list;
            arg.number = max->get<int64_t>();
            for (const KeptJson& n : *list) {
                if (!n.is_string())
                    return std::nullopt;
                arg.names << QString::fromStdString(n.get_ref<const std::string&>());
            }
        } else if (const KeptJson* loc = keptMember(a, "loc"); loc && loc->is_object()) {
            auto nested = decodeKept(*loc, depth + 1);
            if (!nested)
                return std::nullopt;
            arg = LocText::arg(*nested);
        } else {
            return std::nullopt;
        }
        t.args << arg;
    }
    return t;
}

// Reads the history as a stream of JSON events straight into entries, with no document tree in
// between: a long history costs about what its entries hold, not several times its text. Follows
// the rules of the file: keys in any order, unknown keys skipped whatever they hold, a key met twice
// counts as its last value, optional keys missing or null both mean absent, and anything else out
// of place rejects the whole file.
class Reader {
public:
    using Json = nlohmann::ordered_json;

    void reserve(qsizetype entries) { m_entries.reserve(entries); }
    /// Sizes the list once the first entries have shown how many bytes an entry takes, so a long
    /// history is not moved again and again as it grows.
    void sizeFrom(qint64 totalBytes, std::function<qint64()> bytesRead)
    {
        m_totalBytes = totalBytes;
        m_bytesRead = std::move(bytesRead);
    }
    QList<HistoryEntry> take() { return std::move(m_entries); }

    bool null()
    {
        if (keeping())
            return keep(nullptr);
        return scalar(Value::null);
    }
    bool boolean(bool value)
    {
        if (keeping())
            return keep(value);
        m_bool = value;
        return scalar(Value::boolean);
    }
    bool number_integer(Json::number_integer_t value)
    {
        if (keeping())
            return keep(value);
        m_integer = value;
        m_number = double(value);
        return scalar(Value::integer);
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        if (keeping())
            return keep(value);
        m_unsigned = value;
        m_number = double(value);
        return scalar(Value::unsignedInteger);
    }
    bool number_float(Json::number_float_t value, const Json::string_t&)
    {
        if (keeping())
            return keep(value);
        m_number = value;
        return scalar(Value::real);
    }
    bool string(Json::string_t& value)
    {
        if (keeping())
            return keep(value);
        // Made into text only where a field keeps it: most strings are keys' values passed over or
        // repeats of the entry before.
        m_string = &value;
        return scalar(Value::string);
    }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t)
    {
        if (keeping())
            return keepOpen(Json::object());
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        if (m_level == Level::entry && (m_key == Key::titleText || m_key == Key::detailText)) {
            m_kept = Json::object();
            m_keptPath = {&m_kept};
            return true;
        }
        switch (m_level) {
        case Level::list:
            m_entry = {};
            m_level = Level::entry;
            return true;
        case Level::files:
            m_file = {};
            m_level = Level::file;
            return true;
        default:
            return wrongContainer();
        }
    }
    bool start_array(std::size_t)
    {
        if (keeping())
            return keepOpen(Json::array());
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        if (m_level == Level::top) {
            m_level = Level::list;
            return true;
        }
        if (m_level == Level::entry && m_key == Key::files) {
            m_entry.files = Field::valid;
            m_entry.value.files.clear();
            m_level = Level::files;
            return true;
        }
        return wrongContainer();
    }
    bool end_object()
    {
        if (keeping()) {
            m_keptPath.pop_back();
            if (!keeping())
                (m_key == Key::titleText ? m_entry.value.titleText : m_entry.value.detailText) = decodeKept(m_kept);
            return true;
        }
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        if (m_level == Level::file) {
            m_level = Level::files;
            if (!m_file.complete())
                m_entry.files = Field::invalid;
            else
                m_entry.value.files.push_back(std::move(m_file.value));
            return true;
        }
        // An entry ends: one that is not whole rejects the file at once.
        m_level = Level::list;
        if (!m_entry.complete())
            return false;
        m_entries.push_back(std::move(m_entry.value));
        if (m_entries.size() == kSample && m_bytesRead)
            reserveRest();
        return true;
    }
    bool end_array()
    {
        if (keeping()) {
            m_keptPath.pop_back();
            return true;
        }
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        if (m_level == Level::files) {
            m_level = Level::entry;
            return true;
        }
        m_level = Level::done;
        return true;
    }
    bool key(Json::string_t& name)
    {
        if (keeping()) {
            m_keptKey = name;
            return true;
        }
        if (m_skip > 0)
            return true;
        m_key = m_level == Level::entry ? entryKey(name) : fileKey(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool done() const { return m_level == Level::done; }

private:
    enum class Level { top, list, entry, files, file, done };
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
    enum class Value { null, boolean, integer, unsignedInteger, real, string };
    /// What the last occurrence of a key held.
    enum class Field { absent, valid, invalid };

    struct EntryFields {
        HistoryEntry value;
        Field id = Field::absent, date = Field::absent, symbol = Field::absent, title = Field::absent,
              detail = Field::absent, files = Field::absent, restored = Field::absent;
        bool complete() const
        {
            return id == Field::valid && date == Field::valid && symbol == Field::valid && title == Field::valid &&
                   detail == Field::valid && files == Field::valid && restored == Field::valid;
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
    };

    // Asked for every key of the file: lengths are compared before any bytes.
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

    // An object or array where a key of ours needs another value: that key is invalid, and what the
    // container holds is passed over. Anywhere else it breaks the file's shape.
    bool wrongContainer()
    {
        if (m_level == Level::entry || m_level == Level::file) {
            invalidate();
        } else if (m_level == Level::files) {
            m_entry.files = Field::invalid;
        } else {
            return false;
        }
        m_skip = 1;
        return true;
    }
    void invalidate()
    {
        switch (m_key) {
        case Key::id:
            m_entry.id = Field::invalid;
            break;
        case Key::date:
            m_entry.date = Field::invalid;
            break;
        case Key::symbol:
            m_entry.symbol = Field::invalid;
            break;
        case Key::title:
            m_entry.title = Field::invalid;
            break;
        case Key::detail:
            m_entry.detail = Field::invalid;
            break;
        case Key::files:
            m_entry.files = Field::invalid;
            break;
        case Key::restored:
            (m_level == Level::file ? m_file.restored : m_entry.restored) = Field::invalid;
            break;
        case Key::original:
            m_file.original = Field::invalid;
            break;
        case Key::trashed:
            m_file.trashed = Field::invalid;
            break;
        case Key::size:
            m_file.size = Field::invalid;
            break;
        case Key::fileID:
            m_file.fileID = Field::invalid;
            break;
        case Key::titleText:
            m_entry.value.titleText.reset();
            break;
        case Key::detailText:
            m_entry.value.detailText.reset();
            break;
        case Key::other:
            break;
        }
    }

    // A kept text is small: it is gathered as a little document and read once it closes.
    bool keeping() const { return !m_keptPath.empty(); }
    bool keep(Json value)
    {
        place(std::move(value));
        return true;
    }
    bool keepOpen(Json container)
    {
        m_keptPath.push_back(place(std::move(container)));
        return true;
    }
    Json* place(Json value)
    {
        Json& into = *m_keptPath.back();
        if (into.is_array()) {
            into.push_back(std::move(value));
            return &into.back();
        }
        Json& slot = into[m_keptKey];
        slot = std::move(value);
        return &slot;
    }

    static Field check(bool ok) { return ok ? Field::valid : Field::invalid; }

    static constexpr qsizetype kSample = 512;
    // No whole entry is shorter than this many bytes.
    static constexpr qint64 kLeastEntryBytes = 90;

    void reserveRest()
    {
        const qint64 read = m_bytesRead();
        if (read <= 0 || m_totalBytes <= read)
            return;
        const qint64 expected = std::min(m_totalBytes / read * kSample + (m_totalBytes % read) * kSample / read,
                                         m_totalBytes / kLeastEntryBytes);
        // An eighth more for entries a little shorter than the first ones.
        m_entries.reserve(qsizetype(expected + expected / 8));
    }

    bool scalar(Value value)
    {
        if (m_skip > 0)
            return true;
        if (m_level == Level::entry)
            return entryValue(value);
        if (m_level == Level::file)
            return fileValue(value);
        if (m_level == Level::files) {
            m_entry.files = Field::invalid;
            return true;
        }
        // A bare value at the top or in the list is not a history.
        return false;
    }

    bool entryValue(Value value)
    {
        HistoryEntry& e = m_entry.value;
        switch (m_key) {
        case Key::id: {
            const auto id = value == Value::string ? uuid(*m_string) : std::nullopt;
            m_entry.id = check(id.has_value());
            if (id)
                e.id = *id;
            break;
        }
        case Key::date: {
            const bool number = value == Value::integer || value == Value::unsignedInteger || value == Value::real;
            const bool ok = number && std::isfinite(m_number) && std::fabs(m_number) <= kMaxSeconds;
            m_entry.date = check(ok);
            if (ok)
                e.date = QDateTime::fromMSecsSinceEpoch(kReferenceMs + std::llround(m_number * 1000.0), Qt::UTC);
            break;
        }
        case Key::symbol:
            m_entry.symbol = check(value == Value::string);
            if (value == Value::string)
                e.symbol = m_symbols.text(*m_string);
            break;
        case Key::title:
            m_entry.title = check(value == Value::string);
            if (value == Value::string)
                e.title = m_titles.text(*m_string);
            break;
        case Key::detail:
            m_entry.detail = check(value == Value::string);
            if (value == Value::string)
                e.detail = m_details.text(*m_string);
            break;
        case Key::files:
            m_entry.files = Field::invalid;
            break;
        case Key::restored:
            m_entry.restored = check(value == Value::boolean);
            e.restored = m_bool;
            break;
        case Key::titleText:
            e.titleText.reset();
            break;
        case Key::detailText:
            e.detailText.reset();
            break;
        default:
            break;
        }
        return true;
    }

    bool fileValue(Value value)
    {
        TrashedFile& f = m_file.value;
        switch (m_key) {
        case Key::original:
            m_file.original = check(value == Value::string);
            if (value == Value::string)
                f.original = QString::fromStdString(*m_string);
            break;
        case Key::trashed:
            m_file.trashed = check(value == Value::string);
            if (value == Value::string)
                f.trashed = QString::fromStdString(*m_string);
            break;
        case Key::size: {
            const bool ok =
                value == Value::integer ||
                (value == Value::unsignedInteger && m_unsigned <= std::uint64_t(std::numeric_limits<qint64>::max()));
            m_file.size = check(ok);
            f.size = value == Value::integer ? m_integer : qint64(m_unsigned);
            break;
        }
        case Key::fileID:
            // Null is the same as missing.
            m_file.fileID = check(value == Value::null || value == Value::unsignedInteger);
            f.fileID = value == Value::unsignedInteger ? std::optional<quint64>(m_unsigned) : std::nullopt;
            break;
        case Key::restored:
            m_file.restored = check(value == Value::null || value == Value::boolean);
            f.restored = value == Value::boolean ? std::optional<bool>(m_bool) : std::nullopt;
            break;
        default:
            break;
        }
        return true;
    }

    QList<HistoryEntry> m_entries;
    EntryFields m_entry;
    FileFields m_file;
    Level m_level = Level::top;
    Key m_key = Key::other;
    int m_skip = 0; // nesting inside a value being passed over
    bool m_bool = false;
    qint64 m_integer = 0;
    std::uint64_t m_unsigned = 0;
    double m_number = 0;
    /// The parser's own buffer, valid while its value is handled.
    const std::string* m_string = nullptr;
    Repeated m_symbols, m_titles, m_details;
    qint64 m_totalBytes = 0;
    std::function<qint64()> m_bytesRead;
    Json m_kept;
    std::vector<Json*> m_keptPath; // the open containers of the kept text being read, outermost first
    std::string m_keptKey;
};

// The bytes of a file as the parser asks for them, a block at a time, so the text is never held
// whole. A failed read ends the input and is kept for the caller.
class Blocks {
public:
    explicit Blocks(int fd) : m_fd(fd), m_buffer(kBlock) {}

    // Asked for every byte: the refill stays out of line so this stays small enough to inline.
    bool atEnd() { return m_at < m_size ? false : refill(); }
    const char& current() const { return m_buffer[size_t(m_at)]; }
    void next() { ++m_at; }
    int error() const { return m_error; }
    /// Bytes handed to the parser so far.
    qint64 position() const { return m_base + m_at; }

    // What the parser walks: equal to the end once the file has no more bytes.
    struct Iterator {
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Blocks* blocks = nullptr;

        reference operator*() const { return blocks->current(); }
        Iterator& operator++()
        {
            blocks->next();
            return *this;
        }
        bool operator==(const Iterator& other) const { return ended() == other.ended(); }
        bool operator!=(const Iterator& other) const { return !(*this == other); }
        bool ended() const { return !blocks || blocks->atEnd(); }
    };

private:
    // The next block; true when there is none.
    [[gnu::noinline]] bool refill()
    {
        if (m_fd >= 0) {
            m_base += m_size;
            const qsizetype n = FileIo::readSome(m_fd, m_buffer.data(), kBlock);
            if (n < 0)
                m_error = errno;
            if (n <= 0)
                m_fd = -1;
            m_at = 0;
            m_size = std::max<qsizetype>(n, 0);
        }
        return m_at >= m_size;
    }

    static constexpr qsizetype kBlock = 1 << 20;
    int m_fd;
    std::vector<char> m_buffer;
    qsizetype m_at = 0;
    qsizetype m_size = 0;
    qint64 m_base = 0;
    int m_error = 0;
};

} // namespace

std::optional<QList<HistoryEntry>> decode(const QByteArray& data)
{
    Reader reader;
    // Every entry has one symbol: room for them all at once saves moving the list as it grows. Text
    // inside the entries can only add to the count, never past one entry for each 90 bytes, the
    // least an entry takes.
    reader.reserve(std::min(data.count("\"symbol\":"), data.size() / 90));
    if (!Reader::Json::sax_parse(data.cbegin(), data.cend(), &reader) || !reader.done())
        return std::nullopt;
    return reader.take();
}

std::optional<QList<HistoryEntry>> decode(int fd, int& readError)
{
    Reader reader;
    Blocks blocks(fd);
    if (struct stat info{}; ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        reader.sizeFrom(info.st_size, [&blocks] { return blocks.position(); });
    const bool parsed = Reader::Json::sax_parse(Blocks::Iterator{&blocks}, Blocks::Iterator{}, &reader);
    readError = blocks.error();
    if (!parsed || readError != 0 || !reader.done())
        return std::nullopt;
    return reader.take();
}

} // namespace tidora::HistoryFile
