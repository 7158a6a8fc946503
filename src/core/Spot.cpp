// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Spot.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "platform/BundleInfo.h"
#include "platform/FileWalk.h"
#include "platform/LinuxPlaces.h"
#include "platform/Packages.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTimer>
#include <dirent.h>
#include <mutex>

namespace tidora {

// Searches folder trees for entries that meet a predicate. `walkInto` reduces the scopes to real,
// non-overlapping roots and runs a `Matcher` over them on the work pool; the matcher adds each hit
// to a `Gathered` under its lock. `search` waits for that walk, while `query` runs it in the
// background and lets a timer cut it short. Both answer with a sorted copy of what was gathered.
SpotPredicate SpotPredicate::sizeAtLeast(qint64 bytes)
{
    SpotPredicate p;
    p.minSize = bytes;
    return p;
}

SpotPredicate SpotPredicate::nameEndsWith(const QString& suffix)
{
    SpotPredicate p;
    p.nameSuffix = suffix;
    return p;
}

SpotPredicate SpotPredicate::bundleIdentifier(const QString& id)
{
    SpotPredicate p;
    p.bundleId = id;
    return p;
}

namespace {

// The state a walk shares with whoever answers for it. `lock` guards `paths`; the two flags are
// atomic and are used without it.
struct Gathered {
    std::mutex lock;
    QStringList paths;
    std::atomic<bool> stop{false};
    std::atomic<bool> answered{false};

    // Sorts a copy taken under the lock, because after a time-out the walk may still be appending.
    QStringList sorted()
    {
        std::lock_guard guard(lock);
        QStringList out = paths;
        out.sort();
        return out;
    }
};

bool isAscii(const QByteArray& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Called for entries from the walk's pool threads, so it changes nothing of its own and locks only
// to add a hit. The result of `visit` tells the walk whether it may go below the entry, not
// whether the entry matched: a folder that fails a test still returns true so that its contents
// are seen.
class Matcher : public WalkVisitor {
public:
    Matcher(const SpotPredicate& p, Gathered& out)
        : m_predicate(p), m_suffix(p.nameSuffix.toUtf8()), m_asciiSuffix(isAscii(m_suffix)), m_out(out)
    {
    }

    bool visit(const WalkEntry& e) override
    {
        // As Spotlight: hidden items, and everything inside a hidden folder, are not indexed.
        if (e.type == DT_LNK || e.name.empty() || e.name.front() == '.')
            return false;
        // An entry without a status fails the size test, which is why `walkInto` must ask for
        // statuses whenever a minimum size is set.
        if (m_predicate.minSize && !(e.st && S_ISREG(e.st->st_mode) && e.st->st_size >= *m_predicate.minSize))
            return true;
        if (!m_suffix.isEmpty() && !nameEndsWith(e.name))
            return true;
        std::string path = e.path();
        // Wraps the bytes of `path` without copying them, so `path` must outlive `raw`.
        const QByteArray raw = QByteArray::fromRawData(path.data(), qsizetype(path.size()));
        const QString decoded = QString::fromUtf8(raw);
        // A name that is not valid UTF-8 would come back as a different path: never offer it.
        if (decoded.toUtf8() != raw)
            return true;
        if (!m_predicate.bundleId.isEmpty()) {
            // The name is tested first, so that an identifier is looked up only for folders named
            // like a package.
            if (e.type != DT_DIR || !Packages::isPackageName(e.name))
                return true;
            const auto id = BundleInfo::identifier(decoded);
            if (!id || id->compare(m_predicate.bundleId, Qt::CaseInsensitive) != 0)
                return true;
        }
        std::lock_guard guard(m_out.lock);
        m_out.paths << decoded;
        return true;
    }

private:
    bool nameEndsWith(std::string_view name) const
    {
        // In UTF-8 every byte of a non-ASCII character is 0x80 or above, so an ASCII suffix can be
        // compared byte by byte without decoding. For ".app" and "Foo.APP" the tail starts at 7 -
        // 4 = 3 and matches once both sides are lowered.
        if (m_asciiSuffix) {
            if (name.size() < size_t(m_suffix.size()))
                return false;
            const std::string_view tail = name.substr(name.size() - size_t(m_suffix.size()));
            return std::equal(tail.begin(), tail.end(), m_suffix.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        }
        // Case pairs outside ASCII differ in bytes that `tolower` does not fold reliably, so both
        // sides are compared as text.
        return QString::fromUtf8(name.data(), qsizetype(name.size()))
            .endsWith(m_predicate.nameSuffix, Qt::CaseInsensitive);
    }

    // A reference: the predicate must outlive the matcher. The order of these fields matters too,
    // as `m_asciiSuffix` is computed from `m_suffix`.
    const SpotPredicate& m_predicate;
    const QByteArray m_suffix;
    const bool m_asciiSuffix;
    Gathered& m_out;
};

// Returns once the walk is over, as `matcher` and `options` live on this stack. Scopes that do not
// exist or are not folders are dropped, and with none left nothing is walked.
void walkInto(const SpotPredicate& predicate, const QStringList& scopes, Gathered& out, const DirReader* reader,
              const std::atomic<bool>* stop)
{
    if (predicate.isEmpty())
        return;
    std::vector<std::string> roots;
    // A scope given through a link is walked where it leads; overlapping scopes are walked once.
    QStringList real;
    for (const QString& s : scopes) {
        const QString r = QFileInfo(s).canonicalFilePath();
        if (!r.isEmpty() && QFileInfo(r).isDir())
            real << r;
    }
    for (const QString& r : FS::outermost(real))
        roots.push_back(QFile::encodeName(r).toStdString());
    if (roots.empty())
        return;
    Matcher matcher(predicate, out);
    FileWalk::Options options;
    options.reader = reader;
    options.pool = Background::workPool();
    options.stop = stop;
    // Only a size asks for more than the listings give.
    options.statuses = predicate.minSize.has_value();
    FileWalk::run(roots, &matcher, options);
}

} // namespace

namespace Spot {

QStringList homeScope()
{
    return {AppPaths::home()};
}

QStringList computerScope()
{
    // Overlaps, such as a home inside /Users, and places missing on this system need no care here:
    // `walkInto` sorts them out.
    QStringList scopes{AppPaths::home(), QStringLiteral("/Applications"), QStringLiteral("/Users"),
                       QStringLiteral("/Volumes")};
    // Where a Linux desktop mounts the volumes that a Mac keeps under /Volumes.
    scopes << LinuxPlaces::volumeParentsFor(QStringLiteral("/"), LinuxPlaces::currentUser());
    return scopes;
}

QStringList search(const SpotPredicate& predicate, const QStringList& scopes, const std::atomic<bool>* stop,
                   const DirReader* reader)
{
    Gathered out;
    walkInto(predicate, scopes, out, reader, stop);
    return out.sorted();
}

QCoro::Task<QStringList> query(SpotPredicate predicate, QStringList scopes, std::chrono::milliseconds limit,
                               const DirReader* reader)
{
    // Shared, because after a time-out this coroutine returns while the background walk may still
    // be using it.
    auto gathered = std::make_shared<Gathered>();
    // A `QPromise` cannot be copied; the pointer lets both the walk and the timer hold the same
    // one.
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> answer = promise->future();
    promise->start();
    // The walk's end and the time limit race; the first one answers, with what is there by then.
    auto answerOnce = [gathered, promise] {
        // The exchange lets exactly one caller through, so the promise is never given a second
        // result.
        if (gathered->answered.exchange(true))
            return;
        // Tells a walk that is still running to end. Hits it adds after the copy below is taken
        // are not in the answer.
        gathered->stop = true;
        promise->addResult(gathered->sorted());
        promise->finish();
    };
    // Predicate and scopes are captured by value since the walk may outlast the call. `reader` is
    // only a pointer, so its owner must keep it alive until the walk ends, not just until the
    // answer arrives.
    Background::run([predicate, scopes, reader, gathered, answerOnce] {
        walkInto(predicate, scopes, *gathered, reader, &gathered->stop);
        answerOnce();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The timer fires through the calling thread's event loop and is destroyed with the coroutine,
    // so no time-out comes after the answer has been returned.
    QObject::connect(&timer, &QTimer::timeout, &timer, answerOnce);
    timer.start(limit);
    co_return co_await answer;
}

} // namespace Spot

} // namespace tidora
