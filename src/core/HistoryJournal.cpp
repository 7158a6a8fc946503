// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryJournal.h"

#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/JsonText.h"
#include "platform/FileIo.h"
#include "platform/LinuxTrash.h"
#include "platform/OwnFile.h"
#include "platform/TrashInfoFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::HistoryJournal {

namespace {

using Json = nlohmann::ordered_json;

// A clean-up's items are in the Trash after its start; the record's time has whole seconds only.
constexpr qint64 kClockSlackSecs = 2;
// A line per item: far more than the largest clean-up notes. A larger file is not a note of Tidora's.
constexpr qint64 kMaxNoteBytes = 256LL * 1024 * 1024;

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QByteArray line(const Json& j)
{
    const std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size())) + '\n';
}

// The header is written as a one-entry history so the file's own reader checks it.
std::optional<HistoryEntry> parseHeader(const QByteArray& text)
{
    const auto entries = HistoryFile::decode('[' + text + ']');
    if (!entries || entries->size() != 1)
        return std::nullopt;
    return entries->first();
}

std::optional<Intent> parseIntent(const QByteArray& raw)
{
    namespace od = JsonText::od;
    JsonText::PaddedText padded;
    if (!padded.assign(raw.constData(), std::size_t(raw.size())))
        return std::nullopt;
    od::parser parser;
    od::document doc;
    od::object o;
    if (parser.iterate(padded.view()).get(doc) || doc.get_object().get(o))
        return std::nullopt;
    JsonText::Skipper skipper;
    std::optional<QString> original, judged;
    std::optional<qint64> size;
    std::string_view name;
    od::value value;
    od::json_type type;
    for (auto item : o) {
        if (!JsonText::member(item, name, value, type))
            return std::nullopt;
        JsonText::Scalar scalar;
        const bool wanted = name == "original" || name == "judged" || name == "size";
        if (!wanted) {
            if (!skipper.discard(value, type))
                return std::nullopt;
            continue;
        }
        const std::string key(name);
        if (!JsonText::scalar(value, type, scalar))
            return std::nullopt;
        if (key == "size")
            size = scalar.isInteger() ? std::optional<qint64>(scalar.asSigned()) : std::nullopt;
        else if (scalar.kind == JsonText::Scalar::Kind::string)
            (key == "original" ? original : judged) =
                QString::fromUtf8(scalar.text.data(), qsizetype(scalar.text.size()));
    }
    const char* rest = nullptr;
    if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    if (!original || !judged || !size)
        return std::nullopt;
    return Intent{*original, *judged, *size};
}

struct Candidate {
    QString trashed;
    QDateTime deleted;
};

// The items of every Trash folder whose record names one of `wanted`, by that path.
QHash<QString, QList<Candidate>> trashedFrom(const QSet<QString>& wanted, const Trash& trash)
{
    QHash<QString, QList<Candidate>> found;
    for (const QString& folder : trash.folders()) {
        const QString info = folder + QStringLiteral("/info");
        for (const QString& name : QDir(info).entryList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
            const QString item = folder + QStringLiteral("/files/") + name.chopped(10);
            const auto original = LinuxTrash::originalPath(item);
            if (!original || !wanted.contains(*original))
                continue;
            const auto record = TrashInfoFile::parse(
                FileIo::readRegular(QFile::encodeName(info + QLatin1Char('/') + name), 64 * 1024, false)
                    .value_or(QByteArray()));
            if (record && FS::fileNumber(item))
                found[*original] << Candidate{item, record->deleted};
        }
    }
    return found;
}

// flock, going on after interruptions.
bool lock(int fd, int how)
{
    int r = 0;
    do
        r = ::flock(fd, how);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// What every run holds shared while it lives, and a read removing a crashed run's stray records
// holds alone. A file as private as the notes: a folder other users may open, they could lock.
UniqueFd openRunsLock(const QString& folder)
{
    UniqueFd fd(::open(QFile::encodeName(folder + QStringLiteral("/.runs.lock")).constData(),
                       O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
    struct stat st {};
    if (fd.get() >= 0 && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        return UniqueFd();
    return fd;
}

bool syncFolder(const QString& folder)
{
    const UniqueFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

// Whether nothing at all is at `path`, not even a dangling link; false when that cannot be told.
bool nothingAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

bool somethingAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whether the regular file at `path` was last written at `since` or later.
bool writtenSince(const QString& path, const QDateTime& since)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec) >= since.addSecs(-1);
}

} // namespace

QString fileFor(const QString& folder, const QUuid& id)
{
    return folder + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jsonl");
}

QString folderFor(const QString& historyFile)
{
    const QFileInfo info(historyFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pending"));
}

std::unique_ptr<LiveNote> LiveNote::open(const QString& folder, const HistoryEntry& header)
{
    if (!OwnFile::makeFolder(folder))
        return nullptr;
    // Shared by every run; a start-up read removing a crashed run's stray Trash records takes it
    // alone, so no run is half-way through a move meanwhile.
    UniqueFd runs = openRunsLock(folder);
    if (runs.get() < 0 || !lock(runs.get(), LOCK_SH))
        return nullptr;
    const QString file = fileFor(folder, header.id);
    const QByteArray path = QFile::encodeName(file);
    // Only a regular file is written to, never waited on: whatever else took the note's name goes
    // aside and the note starts afresh.
    OwnFile::clearWay(file, kMaxNoteBytes);
    UniqueFd fd(
        ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    // A reader may have it for a moment; it lets go at once when it sees the run.
    if (!lock(fd.get(), LOCK_EX) || ::fstat(fd.get(), &st) != 0)
        return nullptr;
    std::unique_ptr<LiveNote> live(new LiveNote(path, std::move(runs), std::move(fd)));
    if (st.st_size > 0)
        return live;
    HistoryEntry bare = header;
    bare.files.clear();
    const QByteArray encoded = HistoryFile::encode({bare});
    // The new name itself must survive a crash too.
    if (!FileIo::writeAll(live->m_note.get(), encoded.mid(1, encoded.size() - 2) + '\n') ||
        ::fdatasync(live->m_note.get()) != 0 || !syncFolder(folder))
        return nullptr;
    return live;
}

bool LiveNote::add(const QList<Intent>& intents)
{
    // Lines written to a note that is no longer under its name would never be found.
    struct stat held {};
    struct stat named {};
    if (::fstat(m_note.get(), &held) != 0 || ::lstat(m_path.constData(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return false;
    QByteArray data;
    for (const Intent& i : intents) {
        Json o = Json::object();
        o["original"] = utf8(i.original);
        o["judged"] = utf8(i.judged);
        o["size"] = static_cast<std::int64_t>(i.size);
        data += line(o);
    }
    return FileIo::writeAll(m_note.get(), data) && ::fdatasync(m_note.get()) == 0;
}

bool note(const QString& folder, const HistoryEntry& header, const QList<Intent>& intents)
{
    const auto live = LiveNote::open(folder, header);
    return live && live->add(intents);
}

void close(const QString& folder, const QUuid& id)
{
    QFile::remove(fileFor(folder, id));
}

QList<Note> read(const QString& folder)
{
    QList<Note> notes;
    if (!OwnFile::keepFolder(folder))
        return notes;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
        const QString file = folder + QLatin1Char('/') + name;
        const OwnFile::Opened opened = OwnFile::openOrClear(file, kMaxNoteBytes);
        // Locked: its run is under way, here or in another process, and the note is its own. Held
        // while it is read, so a run cannot start adding to it meanwhile.
        if (opened.found != OwnFile::Found::file || !lock(opened.fd.get(), LOCK_SH | LOCK_NB))
            continue;
        const auto text = OwnFile::read(file, kMaxNoteBytes);
        if (!text)
            continue;
        const QList<QByteArray> lines = text->split('\n');
        const auto header = lines.isEmpty() ? std::nullopt : parseHeader(lines.first());
        if (!header)
            continue;
        Note n{file, *header, {}};
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (const auto intent = parseIntent(lines.at(i)))
                n.intents << *intent;
        notes << n;
    }
    return notes;
}

UniqueFd holdIdle(const QString& folder)
{
    UniqueFd runs = openRunsLock(folder);
    if (runs.get() < 0 || !lock(runs.get(), LOCK_EX | LOCK_NB))
        return UniqueFd();
    return runs;
}

QList<HistoryEntry> recover(const QList<Note>& notes, const QList<HistoryEntry>& history, const Trash& trash)
{
    QHash<QUuid, qsizetype> index;
    QSet<QString> alreadyTrashed;
    for (qsizetype i = 0; i < history.size(); ++i) {
        index.insert(history.at(i).id, i);
        for (const TrashedFile& f : history.at(i).files)
            alreadyTrashed.insert(f.trashed);
    }
    // What each run noted but never recorded.
    QList<std::pair<HistoryEntry, QList<Intent>>> open;
    QSet<QString> wanted;
    for (const Note& n : notes) {
        const auto at = index.constFind(n.header.id);
        HistoryEntry entry = at == index.constEnd() ? n.header : history.at(*at);
        QSet<QString> recorded;
        for (const TrashedFile& f : entry.files)
            recorded.insert(f.original);
        QList<Intent> missing;
        for (const Intent& i : n.intents) {
            if (!recorded.contains(i.original)) {
                missing << i;
                wanted.insert(i.judged);
            }
        }
        if (!missing.isEmpty())
            open.append({entry, missing});
    }
    if (open.isEmpty())
        return {};

    const QHash<QString, QList<Candidate>> found = trashedFrom(wanted, trash);
    QList<HistoryEntry> recovered;
    for (auto& [entry, missing] : open) {
        const QDateTime since = entry.date.addSecs(-kClockSlackSecs);
        bool added = false;
        for (const Intent& i : missing) {
            // The run's own move is the first one after it began: anything later came from elsewhere.
            // Its records always carry the time; one without came from elsewhere too.
            std::optional<Candidate> best;
            for (const Candidate& c : found.value(i.judged)) {
                if (alreadyTrashed.contains(c.trashed) || !c.deleted.isValid() || c.deleted < since)
                    continue;
                if (!best || c.deleted < best->deleted)
                    best = c;
            }
            if (!best)
                continue;
            alreadyTrashed.insert(best->trashed);
            entry.files << TrashedFile{i.original, best->trashed, i.size, FS::fileNumber(best->trashed), false};
            added = true;
        }
        if (added)
            recovered << entry;
    }
    return recovered;
}

int removeStrayRecords(const QList<Note>& notes, const Trash& trash)
{
    // Judged path → when the earliest run that noted it began.
    QHash<QString, QDateTime> since;
    QDateTime earliest;
    for (const Note& n : notes) {
        const QDateTime began = n.header.date.addSecs(-kClockSlackSecs);
        if (!earliest.isValid() || began < earliest)
            earliest = began;
        for (const Intent& i : n.intents) {
            const auto at = since.constFind(i.judged);
            if (at == since.constEnd() || began < *at)
                since.insert(i.judged, began);
        }
    }
    if (!earliest.isValid())
        return 0;
    int removed = 0;
    for (const QString& folder : trash.folders()) {
        const QString info = folder + QStringLiteral("/info");
        // Records a run was writing when it was killed, before they had their name: never read as a
        // record by anyone, they are Tidora's own to remove.
        const QString tempPattern = QLatin1String(LinuxTrash::kRecordTempPrefix) + QLatin1Char('*') +
                                    QLatin1String(LinuxTrash::kRecordTempSuffix);
        for (const QString& name : QDir(info).entryList({tempPattern}, QDir::Files | QDir::Hidden)) {
            const QString path = info + QLatin1Char('/') + name;
            if (writtenSince(path, earliest) && QFile::remove(path))
                ++removed;
        }
        for (const QString& name : QDir(info).entryList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
            const QString item = folder + QStringLiteral("/files/") + name.chopped(10);
            if (!nothingAt(item))
                continue;
            const QString recordPath = info + QLatin1Char('/') + name;
            const auto text = FileIo::readRegular(QFile::encodeName(recordPath), 64 * 1024, false);
            if (!text)
                continue;
            const auto record = TrashInfoFile::parse(*text);
            if (!record) {
                // Empty or cut short, it names nothing, and nothing is under its name: left by a run
                // killed while the record was written (as records once were, in place).
                if (writtenSince(recordPath, earliest) && nothingAt(item) && QFile::remove(recordPath))
                    ++removed;
                continue;
            }
            const auto original = LinuxTrash::originalPath(item);
            const auto began = original ? since.constFind(*original) : since.constEnd();
            if (began == since.constEnd() || !somethingAt(*original))
                continue;
            if (!record->deleted.isValid() || record->deleted < *began)
                continue;
            // A last look: a record whose item has just arrived is no stray.
            if (nothingAt(item) && QFile::remove(recordPath))
                ++removed;
        }
    }
    return removed;
}

} // namespace tidora::HistoryJournal
