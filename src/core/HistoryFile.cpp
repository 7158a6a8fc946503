#include "core/HistoryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace tidora::HistoryFile {

namespace {
using Json = nlohmann::ordered_json;

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 kReferenceMs = 978307200000;
// Beyond this many seconds the milliseconds no longer fit a signed 64-bit count.
constexpr double kMaxSeconds = 9.0e15;

// Written piece by piece rather than through a document tree: a long history then needs no more
// memory than its text. The scalars (and strings that need escapes) go through the JSON library so
// they read exactly as it writes.
void putString(QByteArray& out, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // Most names need no escape; they are copied as the library would write them.
    const bool plain = std::none_of(utf8.cbegin(), utf8.cend(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
    });
    if (plain) {
        out += '"';
        out += utf8;
        out += '"';
        return;
    }
    // QString never hands out broken UTF-8, but a replacement is better than an exception in a writer.
    out += Json(utf8.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void putFile(QByteArray& out, const TrashedFile& f)
{
    out += "{\"original\":";
    putString(out, f.original);
    out += ",\"trashed\":";
    putString(out, f.trashed);
    out += ",\"size\":";
    out += QByteArray::number(f.size);
    if (f.fileID) {
        out += ",\"fileID\":";
        out += QByteArray::number(*f.fileID);
    }
    if (f.restored)
        out += *f.restored ? ",\"restored\":true" : ",\"restored\":false";
    out += '}';
}

const char* kindName(LocText::Arg::Kind kind)
{
    switch (kind) {
    case LocText::Arg::Kind::text:
        return "text";
    case LocText::Arg::Kind::count:
        return "count";
    case LocText::Arg::Kind::size:
        return "size";
    case LocText::Arg::Kind::list:
        return "list";
    case LocText::Arg::Kind::nested:
        return "text";
    }
    return "text";
}

Json locJson(const LocText& t)
{
    Json args = Json::array();
    for (const LocText::Arg& a : t.args) {
        Json arg = Json::object();
        switch (a.kind) {
        case LocText::Arg::Kind::text:
            arg[kindName(a.kind)] = a.text.toStdString();
            break;
        case LocText::Arg::Kind::count:
        case LocText::Arg::Kind::size:
            arg[kindName(a.kind)] = int64_t(a.number);
            break;
        case LocText::Arg::Kind::list: {
            Json names = Json::array();
            for (const QString& n : a.names)
                names.push_back(n.toStdString());
            arg["list"] = names;
            arg["max"] = int64_t(a.number);
            break;
        }
        case LocText::Arg::Kind::nested:
            if (!a.nested.empty())
                arg["loc"] = locJson(a.nested.front());
            break;
        }
        args.push_back(arg);
    }
    Json o = Json::object();
    o["key"] = t.key.toStdString();
    o["args"] = args;
    return o;
}

void putEntry(QByteArray& out, const HistoryEntry& e)
{
    out += "{\"id\":";
    putString(out, e.id.toString(QUuid::WithoutBraces).toUpper());
    out += ",\"date\":";
    const double seconds = e.date.isValid() ? double(e.date.toMSecsSinceEpoch() - kReferenceMs) / 1000.0 : 0.0;
    out += Json(seconds).dump();
    out += ",\"symbol\":";
    putString(out, e.symbol);
    out += ",\"title\":";
    putString(out, e.title);
    out += ",\"detail\":";
    putString(out, e.detail);
    out += ",\"files\":[";
    for (qsizetype i = 0; i < e.files.size(); ++i) {
        if (i > 0)
            out += ',';
        putFile(out, e.files.at(i));
    }
    out += "],\"restored\":";
    out += e.restored ? "true" : "false";
    // Added after the original fields, which keep their meaning, so older readers still read the file.
    if (e.titleText)
        out += ",\"titleText\":" + QByteArray::fromStdString(locJson(*e.titleText).dump());
    if (e.detailText)
        out += ",\"detailText\":" + QByteArray::fromStdString(locJson(*e.detailText).dump());
    out += '}';
}

// The member `key` of `o`, or null when it is missing.
const Json* member(const Json& o, const char* key)
{
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

std::optional<QString> string(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get_ref<const std::string&>());
}

// 8-4-4-4-12 hexadecimal digits; either case is read, upper case is written.
std::optional<QUuid> uuid(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.toLatin1()) || c.unicode() > 0x7f)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

std::optional<TrashedFile> decodeFile(const Json& o)
{
    if (!o.is_object())
        return std::nullopt;
    TrashedFile f;
    auto original = string(o, "original");
    auto trashed = string(o, "trashed");
    const Json* size = member(o, "size");
    if (!original || !trashed || !size || !size->is_number_integer())
        return std::nullopt;
    if (size->is_number_unsigned() && size->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    f.original = *original;
    f.trashed = *trashed;
    f.size = size->get<std::int64_t>();
    // Optional keys: missing or null both mean absent.
    if (const Json* id = member(o, "fileID"); id && !id->is_null()) {
        if (!id->is_number_unsigned())
            return std::nullopt;
        f.fileID = id->get<std::uint64_t>();
    }
    if (const Json* restored = member(o, "restored"); restored && !restored->is_null()) {
        if (!restored->is_boolean())
            return std::nullopt;
        f.restored = restored->get<bool>();
    }
    return f;
}

// A kept text, or nothing when any part is not as written above (the stored words are shown then).
std::optional<LocText> decodeLoc(const Json& o, int depth = 0)
{
    auto key = string(o, "key");
    const Json* args = member(o, "args");
    if (depth > 4 || !key || !args || !args->is_array())
        return std::nullopt;
    LocText t{*key, {}};
    for (const Json& a : *args) {
        if (!a.is_object())
            return std::nullopt;
        LocText::Arg arg;
        if (auto text = string(a, "text")) {
            arg = LocText::arg(*text);
        } else if (const Json* n = member(a, "count"); n && n->is_number_integer()) {
            arg = LocText::arg(Count(n->get<int64_t>()));
        } else if (const Json* n = member(a, "size"); n && n->is_number_integer()) {
            arg = LocText::arg(Bytes{n->get<int64_t>()});
        } else if (const Json* list = member(a, "list"); list && list->is_array()) {
            const Json* max = member(a, "max");
            if (!max || !max->is_number_integer())
                return std::nullopt;
            arg.kind = LocText::Arg::Kind::list;
            arg.number = max->get<int64_t>();
            for (const Json& n : *list) {
                if (!n.is_string())
                    return std::nullopt;
                arg.names << QString::fromStdString(n.get_ref<const std::string&>());
            }
        } else if (const Json* loc = member(a, "loc"); loc && loc->is_object()) {
            auto nested = decodeLoc(*loc, depth + 1);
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

std::optional<HistoryEntry> decodeEntry(const Json& o)
{
    if (!o.is_object())
        return std::nullopt;
    HistoryEntry e;
    auto idText = string(o, "id");
    std::optional<QUuid> id = idText ? uuid(*idText) : std::nullopt;
    const Json* date = member(o, "date");
    auto symbol = string(o, "symbol");
    auto title = string(o, "title");
    auto detail = string(o, "detail");
    const Json* files = member(o, "files");
    const Json* restored = member(o, "restored");
    if (!id || !date || !date->is_number() || !symbol || !title || !detail || !files || !files->is_array() ||
        !restored || !restored->is_boolean())
        return std::nullopt;
    const double seconds = date->get<double>();
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds)
        return std::nullopt;
    e.id = *id;
    e.date = QDateTime::fromMSecsSinceEpoch(kReferenceMs + std::llround(seconds * 1000.0), Qt::UTC);
    e.symbol = *symbol;
    e.title = *title;
    e.detail = *detail;
    e.files.reserve(qsizetype(files->size()));
    for (const Json& f : *files) {
        auto file = decodeFile(f);
        if (!file)
            return std::nullopt;
        e.files.push_back(std::move(*file));
    }
    e.restored = restored->get<bool>();
    if (const Json* t = member(o, "titleText"); t && t->is_object())
        e.titleText = decodeLoc(*t);
    if (const Json* t = member(o, "detailText"); t && t->is_object())
        e.detailText = decodeLoc(*t);
    return e;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Hands the text to `flush` whenever more than `chunk` bytes wait, and once at the end; stops at
// the first false.
bool encodeTo(const QList<HistoryEntry>& entries, qsizetype chunk, const std::function<bool(QByteArray&)>& flush)
{
    QByteArray out;
    out.reserve(std::min<qsizetype>(chunk, entries.size() * 320) + 4096);
    out += '[';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ',';
        putEntry(out, entries.at(i));
        if (out.size() > chunk) {
            if (!flush(out))
                return false;
            out.clear();
        }
    }
    out += ']';
    return flush(out);
}

// Syncs the temporary file, renames it over `file` and syncs the folder.
bool commit(QSaveFile& out, const QString& file)
{
    if (!out.commit())
        return false;
    syncFolder(QFileInfo(file).absolutePath());
    return true;
}
} // namespace

QByteArray encode(const QList<HistoryEntry>& entries)
{
    QByteArray text;
    encodeTo(entries, std::numeric_limits<qsizetype>::max(), [&text](QByteArray& out) {
        text = std::move(out);
        return true;
    });
    return text;
}

std::optional<QList<HistoryEntry>> decode(const QByteArray& data)
{
    const Json root = Json::parse(data.cbegin(), data.cend(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_array())
        return std::nullopt;
    QList<HistoryEntry> entries;
    entries.reserve(qsizetype(root.size()));
    for (const Json& o : root) {
        auto entry = decodeEntry(o);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

QString brokenCopyPath(const QString& file, qint64 unixSeconds)
{
    const QFileInfo info(file);
    // A leading dot starts a hidden name, not an extension.
    QString stem = info.completeBaseName();
    if (stem.isEmpty())
        stem = info.fileName();
    return info.dir().filePath(stem + QStringLiteral(".broken-") + QString::number(unixSeconds) +
                               QStringLiteral(".json"));
}

bool writeAtomically(const QString& file, const QByteArray& data)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    return commit(out, file);
}

bool writeAtomically(const QString& file, const QList<HistoryEntry>& entries)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Written as it is encoded, so a long history never needs its whole text in memory.
    const bool written =
        encodeTo(entries, 256 * 1024, [&out](QByteArray& text) { return out.write(text) == text.size(); });
    if (!written) {
        out.cancelWriting();
        return false;
    }
    return commit(out, file);
}

} // namespace tidora::HistoryFile
