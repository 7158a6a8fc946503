// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryFile.h"

#include "platform/OwnFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

namespace tidora::HistoryFile {

namespace {
using Json = nlohmann::ordered_json;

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
    OwnFile::Writer out(file);
    return out.open() && out.write(data) && out.commit();
}

bool writeAtomically(const QString& file, const QList<HistoryEntry>& entries)
{
    OwnFile::Writer out(file);
    if (!out.open())
        return false;
    // Written as it is encoded, so a long history never needs its whole text in memory.
    const bool written = encodeTo(entries, 256 * 1024, [&out](QByteArray& text) { return out.write(text); });
    return written && out.commit();
}

} // namespace tidora::HistoryFile
