// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteCopy.h"

#include "platform/FileIo.h"
#include "platform/SafeRead.h"
#include "platform/UniqueFd.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace tidora::SqliteCopy {

namespace {

// The progress handler runs every this many instructions.
constexpr int kStepsPerCall = 1000;
// Longer strings and blobs are refused inside SQLite itself, so an expression cannot build a huge one.
constexpr int kLengthLimit = 1024 * 1024;
// Answers remembered, one per database and question; a session asks about a handful.
constexpr size_t kRemembered = 32;

std::atomic<quint64> g_reads{0};

struct StepBudget {
    qint64 calls = 0;
    qint64 allowed = 0;
};

int stepBudgetSpent(void* budget)
{
    auto* b = static_cast<StepBudget*>(budget);
    return ++b->calls > b->allowed ? 1 : 0;
}

// A connection that cannot be talked into building huge values, running without end or trusting
// functions the database's own schema names.
void harden(sqlite3* db, StepBudget* budget, qint64 steps)
{
    budget->allowed = std::max<qint64>(1, steps / kStepsPerCall);
    sqlite3_progress_handler(db, kStepsPerCall, stepBudgetSpent, budget);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLengthLimit);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

enum class Copied { absent, done, failed };

// `from` copied to the new file `to`, when it is a regular file of at most `limit` bytes.
Copied copyBounded(const QByteArray& from, const QByteArray& to, qint64 limit)
{
    struct stat st {};
    // Checked before opening: opening some devices already does something.
    if (::stat(from.constData(), &st) != 0)
        return errno == ENOENT ? Copied::absent : Copied::failed;
    if (!S_ISREG(st.st_mode) || st.st_size > limit)
        return Copied::failed;
    const UniqueFd in(SafeRead::openAt(AT_FDCWD, from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.get() < 0)
        return errno == ENOENT ? Copied::absent : Copied::failed;
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Copied::failed;
    const UniqueFd out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.get() < 0)
        return Copied::failed;
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qsizetype n = FileIo::readSome(in.get(), chunk.data(), chunk.size());
        if (n < 0)
            return Copied::failed;
        if (n == 0)
            return Copied::done;
        // It grew past the limit while copied.
        if ((total += n) > limit)
            return Copied::failed;
        if (!FileIo::writeAll(out.get(), QByteArray::fromRawData(chunk.constData(), n)))
            return Copied::failed;
    }
}

// Whether `table` is a table that holds its rows: a view or a virtual table computes them, as
// endlessly as its author likes.
bool isRealTable(sqlite3* db, const QString& table)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' FROM sqlite_schema "
                           "WHERE name = ?1 COLLATE NOCASE",
                           -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    bool real = false;
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        real = sqlite3_column_int(statement, 0) == 1;
        ++rows;
    }
    sqlite3_finalize(statement);
    return real && rows == 1;
}

// The database copied into `folder` as "db" with its logs, read.
Texts readCopy(const QString& folder, const QString& table, const QByteArray& sql, const Limits& limits)
{
    Texts out;
    out.found = true;
    sqlite3* db = nullptr;
    // Opened for writing so that SQLite applies the log to the copy as it would for the product.
    if (sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/db")).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    StepBudget budget;
    harden(db, &budget, limits.steps);
    sqlite3_stmt* statement = nullptr;
    if (isRealTable(db, table) &&
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK) {
        int rows = 0;
        int step = SQLITE_ROW;
        bool withinLimits = true;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            if (++rows > limits.rows) {
                withinLimits = false;
                break;
            }
            // A number is no path.
            const int type = sqlite3_column_type(statement, 0);
            if (type != SQLITE_TEXT && type != SQLITE_BLOB)
                continue;
            // The size is known before the value is copied out.
            if (sqlite3_column_bytes(statement, 0) > limits.textBytes) {
                withinLimits = false;
                break;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (text && sqlite3_column_bytes(statement, 0) > 0)
                out.values << QString::fromUtf8(text, sqlite3_column_bytes(statement, 0));
        }
        out.complete = withinLimits && step == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

Texts readNow(const QString& path, const QString& table, const QByteArray& sql, const Limits& limits)
{
    const QByteArray native = QFile::encodeName(path);
    Texts out;
    // Not there: the product keeps no such record, which is an answer.
    if (struct stat st{}; ::stat(native.constData(), &st) != 0 && errno == ENOENT) {
        out.complete = true;
        return out;
    }
    out.found = true;
    ++g_reads;
    // QTemporaryDir makes its folder 0700: no other user sees the copy or can slip a file into it.
    QTemporaryDir copy;
    if (!copy.isValid())
        return out;
    const QByteArray into = QFile::encodeName(copy.path() + QStringLiteral("/db"));
    if (copyBounded(native, into, limits.fileBytes) != Copied::done)
        return out;
    for (const char* log : {"-wal", "-journal"})
        if (copyBounded(native + log, into + log, limits.fileBytes) == Copied::failed)
            return out;
    return readCopy(copy.path(), table, sql, limits);
}

struct FilesIdentity {
    QByteArray id;
    // The newest modification of the three, in seconds since the epoch.
    qint64 newest = 0;
};

// Who the database and its logs are now: any write changes an inode's change time and its
// modification time.
FilesIdentity filesIdentity(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    FilesIdentity out;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        struct stat st {};
        if (::stat(QByteArray(native + suffix).constData(), &st) != 0) {
            out.id += "-;";
            continue;
        }
        for (const qint64 n :
             {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_mode), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
              qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)})
            out.id += QByteArray::number(n) + ',';
        out.id += ';';
        out.newest = std::max<qint64>(out.newest, st.st_mtim.tv_sec);
    }
    return out;
}

// A file written in the last moments may be written again within the same tick of the file system's
// clock (up to two seconds on some) and keep its times: its answer is not remembered past the askers
// who waited for it.
constexpr qint64 kSettledSeconds = 3;

struct Remembered {
    QByteArray identity;
    std::shared_future<Texts> answer;
    quint64 used = 0;
};

} // namespace

bool query(QByteArray database, const char* sql, const std::function<void(sqlite3_stmt*)>& row)
{
    // A file in WAL mode reads from memory only as a rollback-journal file.
    if (database.size() > 19 && database.startsWith("SQLite format 3")) {
        database[18] = 1;
        database[19] = 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    StepBudget budget;
    harden(db, &budget, Limits{}.steps);
    // The copy stays alive until the connection closes; the library never writes or frees it.
    const int loaded = sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(database.data()),
                                           database.size(), database.size(), SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* statement = nullptr;
    const bool prepared = loaded == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    if (prepared)
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return prepared && step == SQLITE_DONE;
}

Texts texts(const QString& path, const QString& table, const QByteArray& sql, const Limits& limits)
{
    static QMutex mutex;
    static std::map<QByteArray, Remembered> remembered;
    static quint64 uses = 0;

    const QByteArray key = QFile::encodeName(path) + '\0' + table.toUtf8() + '\0' + sql + '\0' +
                           QByteArray::number(limits.fileBytes) + ',' + QByteArray::number(limits.steps) + ',' +
                           QByteArray::number(limits.rows) + ',' + QByteArray::number(limits.textBytes);
    const FilesIdentity identity = filesIdentity(path);
    const bool settled = identity.newest + kSettledSeconds < QDateTime::currentSecsSinceEpoch();
    std::promise<Texts> promise;
    std::shared_future<Texts> earlier;
    {
        const QMutexLocker lock(&mutex);
        auto it = remembered.find(key);
        if (it != remembered.end() && it->second.identity == identity.id) {
            it->second.used = ++uses;
            earlier = it->second.answer;
        } else {
            if (it == remembered.end() && remembered.size() >= kRemembered) {
                // Whoever waits on the oldest answer keeps its own handle to it.
                auto oldest = remembered.begin();
                for (auto i = remembered.begin(); i != remembered.end(); ++i)
                    if (i->second.used < oldest->second.used)
                        oldest = i;
                remembered.erase(oldest);
            }
            remembered[key] = Remembered{identity.id, promise.get_future().share(), ++uses};
        }
    }
    // Asked before, or being read by another thread now: its answer, once it is there.
    if (earlier.valid())
        return earlier.get();
    Texts answer;
    try {
        answer = readNow(path, table, sql, limits);
    } catch (...) {
        // Out of memory or the like: the askers waiting on this read must not wait forever.
        answer = Texts{{}, true, false};
    }
    promise.set_value(answer);
    if (!settled) {
        const QMutexLocker lock(&mutex);
        if (auto it = remembered.find(key); it != remembered.end() && it->second.identity == identity.id)
            remembered.erase(it);
    }
    return answer;
}

quint64 reads()
{
    return g_reads;
}

} // namespace tidora::SqliteCopy
