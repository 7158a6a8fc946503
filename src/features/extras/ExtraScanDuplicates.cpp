// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "core/Background.h"
#include "core/FS.h"
#include "features/downloads/ApplicationFiles.h"
#include "features/extras/FileDigest.h"
#include "features/extras/ParallelFor.h"
#include "platform/CloudFolders.h"
#include "platform/CreationDate.h"
#include "platform/FileWalk.h"
#include "platform/Packages.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <numeric>
#include <set>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tidora::ExtraScan {

namespace {

using FileDigest::Sha256;

constexpr std::array<std::string_view, 17> kProjectExtensions{
    "xcodeproj", "xcworkspace", "als",      "logicx", "prproj", "drp",  "aep",  "band", "ptx",
    "cpr",       "flp",         "uproject", "moti",   "motn",   "moef", "motr", "mogrt"};

// Whether an entry marks the folder that holds it as a project: its files belong to the project
// and are never offered one by one.
bool marksProject(std::string_view name)
{
    if (name == ".git" || name == "package.json")
        return true;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return std::find(kProjectExtensions.begin(), kProjectExtensions.end(), ext) != kProjectExtensions.end();
}

struct Candidate {
    std::string path; // as walked (the root's links resolved)
    qint64 size;
    dev_t dev;
    ino_t ino;
};

// One root's walk: the candidate files, and the folders whose own listing marks them as projects.
// The walk lists every folder once, so the project test never lists one again. Each walk thread
// gathers into a list of its own, so the threads never wait on each other per file.
class RootWalk : public WalkVisitor {
public:
    explicit RootWalk(qint64 minSize) : m_minSize(minSize), m_id(s_walks.fetch_add(1) + 1) {}

    bool visit(const WalkEntry& e) override
    {
        if (e.name.empty())
            return false;
        if (marksProject(e.name)) {
            std::lock_guard guard(m_lock);
            m_projects.emplace(e.folder);
        }
        if (e.name.front() == '.')
            return false;
        if (e.type == DT_DIR)
            return !Packages::isPackageName(e.name);
        if (e.type != DT_REG || !e.st)
            return true;
        const qint64 size = qint64(e.st->st_size);
        if (!sizeCounts(size, m_minSize))
            return true;
        list().push_back({e.path(), size, e.st->st_dev, e.st->st_ino});
        return true;
    }

    // Whether a folder between the root (excluded) and the file marks a project.
    bool inProject(std::string_view path, std::string_view root) const
    {
        if (m_projects.empty())
            return false;
        std::string_view folder = path;
        for (;;) {
            const std::size_t slash = folder.rfind('/');
            if (slash == std::string_view::npos)
                return false;
            folder = folder.substr(0, slash);
            if (folder.size() <= root.size())
                return false;
            if (m_projects.find(folder) != m_projects.end())
                return true;
        }
    }

    // Everything found, by path. Only once the walk has returned.
    std::vector<Candidate> take()
    {
        std::vector<Candidate> all;
        std::size_t count = 0;
        for (const auto& list : m_lists)
            count += list.size();
        all.reserve(count);
        for (auto& list : m_lists)
            std::move(list.begin(), list.end(), std::back_inserter(all));
        std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.path < b.path; });
        return all;
    }

private:
    std::vector<Candidate>& list()
    {
        // Told apart by a number, never by address: a later walk may live where an earlier one did.
        thread_local quint64 owner = 0;
        thread_local std::vector<Candidate>* mine = nullptr;
        if (owner != m_id) {
            std::lock_guard guard(m_lock);
            mine = &m_lists.emplace_back();
            owner = m_id;
        }
        return *mine;
    }

    static inline std::atomic<quint64> s_walks{0};
    const qint64 m_minSize;
    const quint64 m_id;
    std::mutex m_lock;
    std::deque<std::vector<Candidate>> m_lists; // one per walk thread; a deque keeps them in place
    std::set<std::string, std::less<>> m_projects;
};

struct StorageHash {
    std::size_t operator()(const std::pair<dev_t, ino_t>& p) const noexcept
    {
        return std::hash<quint64>()(quint64(p.second) * 31 + quint64(p.first));
    }
};

struct File {
    QString path;       // as the caller spells it
    std::string native; // as walked
    std::size_t rel;    // where the part below the root starts in `native`
    int root;           // index into the open roots
    qint64 size;

    const char* below() const { return native.c_str() + rel; }
};

struct Candidates {
    std::vector<File> files;
    // Each root held open for the reads, so a file is opened by its path below it.
    std::vector<UniqueFd> roots;
};

bool validUtf8(std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return true;
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// Every candidate of every root, in walk order: one name per stored file, none inside a project.
Candidates candidates(const QStringList& roots, qint64 minSize)
{
    Candidates out;
    std::unordered_set<std::pair<dev_t, ino_t>, StorageHash> seen;
    const CloudFolders cloud = CloudFolders::read();
    for (const QString& given : roots) {
        const QString spelled = QDir::cleanPath(given);
        const QFileInfo info(spelled);
        if (!info.isDir() || FS::isCloud(spelled, cloud))
            continue;
        // A root that is a link is walked where it leads, its files spelled under the root as given.
        const QString real = info.canonicalFilePath();
        if (real.isEmpty() || FS::isCloud(real, cloud))
            continue;
        const std::string realRoot = QFile::encodeName(real).toStdString();
        UniqueFd fd(::open(realRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0)
            continue;
        RootWalk walk(minSize);
        FileWalk::Options options;
        options.pool = Background::workPool();
        FileWalk::run({realRoot}, &walk, options);
        const QString prefix = spelled.endsWith(QLatin1Char('/')) ? spelled : spelled + QLatin1Char('/');
        const std::size_t skip = realRoot.size() + (realRoot.back() == '/' ? 0 : 1);
        std::vector<Candidate> found = walk.take();
        out.files.reserve(out.files.size() + found.size());
        for (Candidate& c : found) {
            // Recorded before the project test, so a second name inside a project still hides the first.
            if (!seen.emplace(c.dev, c.ino).second)
                continue;
            if (walk.inProject(c.path, realRoot))
                continue;
            const std::string_view rel = std::string_view(c.path).substr(skip);
            // A name that is not UTF-8 would come back as another path: never offer it.
            if (!validUtf8(rel))
                continue;
            QString path = prefix + QString::fromUtf8(rel.data(), qsizetype(rel.size()));
            out.files.push_back({std::move(path), std::move(c.path), skip, int(out.roots.size()), c.size});
        }
        out.roots.push_back(std::move(fd));
    }
    return out;
}

// Groups as runs of one index list: [begin, end) of `order`. Sorting a run in place instead of
// hashing into maps keeps the single-threaded parts free of an allocation per file or group.
using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

std::vector<int> membersOf(const std::vector<int>& order, const Runs& runs)
{
    std::vector<int> members;
    for (const auto& [begin, end] : runs)
        members.insert(members.end(), order.begin() + qsizetype(begin), order.begin() + qsizetype(end));
    return members;
}

// Digests of `members` (indices into the files), computed on the pool, largest files first so the
// long reads start early. A file that cannot be read has no digest and matches nothing.
std::vector<std::optional<Sha256>> digests(const Candidates& found, std::vector<int> members,
                                           std::optional<qint64> limit)
{
    const std::vector<File>& files = found.files;
    std::vector<std::optional<Sha256>> out(files.size());
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return files[size_t(a)].size > files[size_t(b)].size; });
    parallelFor(
        qsizetype(members.size()),
        [&](qsizetype i) {
            const int m = members[size_t(i)];
            const File& f = files[size_t(m)];
            out[size_t(m)] = FileDigest::of(found.roots[size_t(f.root)].get(), f.below(), limit);
        },
        Background::workPool());
    return out;
}

// Splits every run by the digest of its members: the parts of two or more with one digest, each
// still in walk order. Members without a digest belong to no part.
Runs splitBy(std::vector<int>& order, const Runs& runs, const std::vector<std::optional<Sha256>>& digest)
{
    Runs parts;
    for (const auto& [begin, end] : runs) {
        const auto first = order.begin() + qsizetype(begin);
        const auto last = order.begin() + qsizetype(end);
        std::stable_sort(first, last, [&](int a, int b) { return digest[size_t(a)] < digest[size_t(b)]; });
        for (std::size_t i = begin; i < end;) {
            std::size_t j = i + 1;
            while (j < end && digest[size_t(order[j])] == digest[size_t(order[i])])
                ++j;
            if (j - i >= 2 && digest[size_t(order[i])])
                parts.emplace_back(i, j);
            i = j;
        }
    }
    return parts;
}

// Keep order: copies in subfolders before loose ones, then the folder rank, the earlier creation
// (unknown last), then the path by code point after canonical composition.
struct KeepKey {
    int loose;
    int rank;
    QDateTime created;
    QList<uint> path;

    bool operator<(const KeepKey& o) const
    {
        if (loose != o.loose)
            return loose < o.loose;
        if (rank != o.rank)
            return rank < o.rank;
        if (created.isValid() != o.created.isValid())
            return created.isValid();
        if (created.isValid() && created != o.created)
            return created < o.created;
        return std::lexicographical_compare(path.begin(), path.end(), o.path.begin(), o.path.end());
    }
};

KeepKey keyOf(const QString& path, const UserFolders& folders)
{
    return {isLoose(path, folders) ? 1 : 0, keepRank(path, folders), CreationDate::of(path).value_or(QDateTime()),
            path.normalized(QString::NormalizationForm_C).toUcs4()};
}

} // namespace

QList<IdenticalGroup> identicalGroups(const QStringList& roots, qint64 minSize)
{
    const Candidates found = candidates(roots, minSize);
    const std::vector<File>& files = found.files;

    // Only files that share their size with another are ever read.
    std::vector<int> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return files[size_t(a)].size < files[size_t(b)].size; });
    Runs sizes;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && files[size_t(order[j])].size == files[size_t(order[i])].size)
            ++j;
        if (j - i >= 2)
            sizes.emplace_back(i, j);
        i = j;
    }

    // A file no longer than the head is read whole at once: its head digest is its full digest.
    const auto heads = digests(found, membersOf(order, sizes), headBytes);
    Runs whole;
    Runs longer;
    for (const auto& run : splitBy(order, sizes, heads))
        (files[size_t(order[run.first])].size <= headBytes ? whole : longer).push_back(run);
    const auto full = digests(found, membersOf(order, longer), std::nullopt);
    for (const auto& run : splitBy(order, longer, full))
        whole.push_back(run);

    // Groups in the order of their first file.
    std::sort(whole.begin(), whole.end(),
              [&](const auto& a, const auto& b) { return order[a.first] < order[b.first]; });
    QList<IdenticalGroup> out;
    out.reserve(qsizetype(whole.size()));
    for (const auto& [begin, end] : whole) {
        IdenticalGroup group{files[size_t(order[begin])].size, {}};
        group.paths.reserve(qsizetype(end - begin));
        for (std::size_t i = begin; i < end; ++i)
            group.paths << files[size_t(order[i])].path;
        out << group;
    }
    return out;
}

QList<DuplicateSet> duplicateSets(const QList<IdenticalGroup>& groups)
{
    QList<DuplicateSet> sets;
    const UserFolders folders = UserFolders::current();
    // A file a launcher starts or that runs (an AppImage) is that application, not a spare copy of it.
    const ApplicationFiles applications;
    const CloudFolders cloud = CloudFolders::read();
    for (const IdenticalGroup& group : groups) {
        std::vector<std::pair<KeepKey, QString>> keyed;
        for (const QString& path : group.paths)
            keyed.emplace_back(keyOf(path, folders), path);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        DuplicateSet set;
        set.keep = keyed.front().second;
        if (FS::liesInCloud(set.keep, cloud))
            continue;
        for (std::size_t i = 1; i < keyed.size(); ++i)
            if (keyed[i].first.loose && !applications.applicationAt(keyed[i].second))
                set.extras << keyed[i].second;
        if (set.extras.isEmpty())
            continue;
        set.size = group.size;
        sets << set;
    }
    std::stable_sort(sets.begin(), sets.end(),
                     [](const DuplicateSet& a, const DuplicateSet& b) { return a.reclaimable() > b.reclaimable(); });
    return sets;
}

QList<DuplicateSet> duplicates(const std::optional<QStringList>& roots, qint64 minSize)
{
    return duplicateSets(identicalGroups(roots.value_or(defaultRoots()), minSize));
}

} // namespace tidora::ExtraScan
