// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/TemplateTree.h"

#include "core/Background.h"
#include "features/addons/AddonFiles.h"
#include "features/addons/AddonScan.h"
#include "platform/FileWalk.h"

#include <QFile>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <set>
#include <string>

namespace tidora {

namespace {

/// Passes every call on and remembers the folders that could not be opened, so a folder that was
/// never listed is not taken for an empty one.
class RecordingReader : public DirReader {
public:
    // Keeps only a reference, so `inner` must outlive this reader.
    explicit RecordingReader(const DirReader& inner) : m_inner(inner) {}

    int openDir(int parentFd, const char* name, std::string_view path) const override
    {
        const int fd = m_inner.openDir(parentFd, name, path);
        if (fd < 0) {
            // Locking and storing the path may change errno, and the caller may read it to learn
            // why the open failed, so it is saved here and put back last.
            const int error = errno;
            std::lock_guard guard(m_lock);
            m_failed.emplace(path);
            errno = error;
        }
        return fd;
    }
    // Reads and stats pass through unrecorded: only a failed open counts for `failed`.
    long readEntries(int fd, char* buffer, std::size_t size) const override
    {
        return m_inner.readEntries(fd, buffer, size);
    }
    int statAt(int dirFd, const char* name, struct stat* st) const override { return m_inner.statAt(dirFd, name, st); }

    // Compares the spelling handed to openDir, so the asker must build the path the same way:
    // base, slash, name.
    bool failed(const std::string& path) const
    {
        std::lock_guard guard(m_lock);
        return m_failed.count(path) > 0;
    }

private:
    const DirReader& m_inner;
    // Mutable, like the set below, because openDir is const and still has to record; the walk may
    // call it from several threads.
    mutable std::mutex m_lock;
    mutable std::set<std::string, std::less<>> m_failed;
};

// Accepts a name whose last dot is followed by exactly four characters forming one of the listed
// extensions, in either letter case. "a.motn" has 6 characters and its dot at 1, so 6 - 1 = 5
// passes; ".motn" has its dot at 0 and is refused.
bool templateExt(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 5)
        return false;
    char ext[4];
    // The cast matters: std::tolower is undefined for negative values, which bytes of non-ASCII
    // names are where char is signed.
    for (int i = 0; i < 4; ++i)
        ext[i] = char(std::tolower(static_cast<unsigned char>(name[dot + 1 + i])));
    const std::string_view e(ext, 4);
    return e == "moef" || e == "motr" || e == "moti" || e == "motn";
}

/// Collects one category's template files and the shape of its folders during its size walk.
/// Called from several walk threads: everything it keeps is behind its lock.
class CategoryVisitor : public WalkVisitor {
public:
    // Without a kind the check for misplaced templates is skipped.
    CategoryVisitor(std::string base, std::optional<TemplateRoot> kind) : m_base(std::move(base)), m_kind(kind) {}

    // Returns true for folders, so that the walk goes down into them, and false for everything
    // else. Hidden folders return true as well, because their bytes belong to the category's size.
    bool visit(const WalkEntry& entry) override
    {
        // The folder's path below the category: "" for the category itself.
        std::string_view rel = entry.folder.substr(std::min(entry.folder.size(), m_base.size()));
        // With base "/r/Cat" and folder "/r/Cat/A/B" the remainder is "/A/B"; dropping the slash
        // leaves "A/B", whose single slash gives depth 2 below.
        if (!rel.empty() && rel.front() == '/')
            rel.remove_prefix(1);
        int depth = 0;
        bool hidden = entry.name.front() == '.';
        std::string_view first = rel.substr(0, rel.find('/'));
        if (!rel.empty()) {
            depth = 1 + int(std::count(rel.begin(), rel.end(), '/'));
            // Hidden folders are measured but not read for templates.
            for (size_t at = 0; at != std::string_view::npos && !hidden;) {
                // `at` stands on the first character of each path component in turn, so "A/.b/C"
                // is found hidden at its second component.
                hidden = rel[at] == '.';
                at = rel.find('/', at);
                if (at != std::string_view::npos)
                    ++at;
            }
        }
        const bool isDir = entry.type == DT_DIR;
        // Leaves before anything is recorded, so a sub-folder holding only hidden entries still
        // counts as empty in `finish`.
        if (hidden)
            return isDir;
        std::lock_guard guard(m_lock);
        // One entry seen at depth 1 proves that its parent holds something. Deeper entries need no
        // note: the folder they lie in was itself such an entry.
        if (depth == 1)
            m_nonEmpty.insert(std::string(first));
        if (depth == 0 && isDir)
            m_directDirs.push_back(std::string(entry.name));
        if (isDir || !templateExt(entry.name))
            return isDir;
        ++m_out.count;
        m_out.files << QFile::decodeName(QByteArray::fromStdString(entry.path()));
        // Directly in the category a file has depth 0, so 2 components: shallow. "A/x.motn" has 3,
        // the regular place, and adds to none of the three counters. "A/B/x.motn" has 4, nested;
        // one more folder makes 5, deep.
        const int components = depth + 2; // below the kind folder: category, folders, file
        if (components == 2) {
            ++m_out.shallow;
            m_out.directTemplate = true;
        } else if (components == 4) {
            ++m_out.nested;
        } else if (components >= 5) {
            ++m_out.deep;
        }
        // In a compositions folder no template is recorded as mixed, whatever its extension.
        if (m_kind && *m_kind != TemplateRoot::compositions) {
            const QString name = QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
            const auto own = TemplateRoots::forExt(AddonFiles::extension(name));
            if (own && *own != *m_kind)
                m_out.mixed.append({QFile::decodeName(QByteArray::fromStdString(entry.path())), *own});
        }
        return false;
    }

    // Call it after the walk has returned: it reads the collected data without the lock.
    TemplateCategory finish(const RecordingReader& reader)
    {
        // Walk threads append in whatever order they run; sorting makes the result repeatable.
        std::sort(m_out.mixed.begin(), m_out.mixed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const std::string& name : m_directDirs) {
            // A folder whose open failed has left no entries either, so the reader is asked to
            // tell it from one that was listed and found empty.
            if (name == "Media" || m_nonEmpty.count(name) || reader.failed(m_base + '/' + name))
                continue;
            m_out.emptyFolders << QFile::decodeName(QByteArray::fromStdString(name));
        }
        return m_out;
    }

private:
    const std::string m_base;
    const std::optional<TemplateRoot> m_kind;
    std::mutex m_lock;
    TemplateCategory m_out;
    std::vector<std::string> m_directDirs;
    std::set<std::string, std::less<>> m_nonEmpty;
};

/// Collects the visible template files below a folder.
class TemplateFinder : public WalkVisitor {
public:
    explicit TemplateFinder(std::string base) : m_base(std::move(base)) {}

    bool visit(const WalkEntry& entry) override
    {
        // The search for "/." starts at the end of the base, so a hidden folder in the base's own
        // path does not hide everything below it. Hidden folders are not entered at all here,
        // since this walk's size is not used.
        if (entry.name.front() == '.' || entry.folder.find("/.", m_base.size()) != std::string_view::npos)
            return false;
        if (entry.type == DT_DIR)
            return true;
        if (templateExt(entry.name)) {
            std::lock_guard guard(m_lock);
            files << QFile::decodeName(QByteArray::fromStdString(entry.path()));
        }
        return false;
    }

    // Filled under the lock during the walk; read it only after the walk has returned.
    QStringList files;

private:
    const std::string m_base;
    std::mutex m_lock;
};

/// The visible template files below `folder` (read where a link to it leads, spelled under it).
QStringList findTemplates(const QString& folder, const DirReader& reader)
{
    const QString real = AddonFiles::resolved(folder);
    if (real.isEmpty())
        return {};
    const std::string base = QFile::encodeName(real).toStdString();
    TemplateFinder visitor(base);
    FileWalk::Options options;
    options.reader = &reader;
    options.pool = Background::workPool();
    FileWalk::run({base}, &visitor, options);
    QStringList out;
    // Swaps the resolved prefix for the given one: with `folder` "/a/Link" leading to "/b/T", the
    // file "/b/T/x.motn" becomes "/a/Link/x.motn".
    for (const QString& file : visitor.files)
        out << folder + file.mid(real.size());
    return out;
}

// `out` brings in the name and path to walk and takes back the result. Each job has its own
// target, so jobs write without a lock.
struct CategoryJob {
    TemplateCategory* out;
    std::optional<TemplateRoot> kind;
};

void walkCategory(const CategoryJob& job, const DirReader& reader)
{
    // One recorder per category, alive until `finish` has asked it about failed folders.
    RecordingReader recording(reader);
    const std::string base = QFile::encodeName(job.out->path).toStdString();
    CategoryVisitor visitor(base, job.kind);
    FileWalk::Options options;
    options.reader = &recording;
    options.pool = Background::workPool();
    const qint64 size = FileWalk::run({base}, &visitor, options);
    // The visitor's result has no name, path or size, so these are filled in before the whole
    // struct replaces the one in the tree.
    TemplateCategory done = visitor.finish(recording);
    done.name = job.out->name;
    done.path = job.out->path;
    done.size = size;
    *job.out = std::move(done);
}

// A stray gets neither size nor depth counts, so the plain finder is enough.
void walkStray(TemplateStray& stray, const DirReader& reader)
{
    // Read whole, not only up to the first template: its files count among the root's.
    stray.files = findTemplates(stray.path, reader);
    stray.holdsTemplates = !stray.files.isEmpty();
}

} // namespace

// Loose files are kept as bare names and get their folder's path here; category and stray files
// already carry full paths.
QStringList TemplateTree::templateFiles() const
{
    QStringList out;
    for (const QString& name : looseFiles)
        out << root + QLatin1Char('/') + name;
    for (const TemplateKindFolder& kind : kinds) {
        for (const QString& name : kind.looseFiles)
            out << kind.path + QLatin1Char('/') + name;
        for (const TemplateCategory& category : kind.categories)
            out << category.files;
    }
    for (const TemplateStray& stray : strays)
        out << stray.files;
    // Also evens out the order in which the walk threads found the files.
    std::sort(out.begin(), out.end());
    return out;
}

// Works in two phases. The listing phase lays out kind folders, categories and strays on the
// calling thread; the two blockingMap calls then fill those entries in place through pointers.
TemplateTree TemplateTree::read(const QString& root, const DirReader* readerIn)
{
    const DirReader& reader = AddonFiles::readerOr(readerIn);
    TemplateTree tree;
    tree.root = root;
    // A root that is no folder gives a tree with `exists` false and empty lists, not an error.
    tree.exists = AddonFiles::isDir(root);
    if (!tree.exists)
        return tree;
    QList<CategoryJob> jobs;
    for (const QString& name : AddonFiles::list(root, reader)) {
        const QString path = root + QLatin1Char('/') + name;
        if (!AddonFiles::isDir(path)) {
            if (AddonScan::isTemplateName(name))
                tree.looseFiles << name;
            continue;
        }
        std::optional<TemplateRoot> kind;
        // Only the exact folder name makes a kind folder. Other spellings end among the strays,
        // where `loosely` keeps the kind they seem to mean.
        for (TemplateRoot k : TemplateRoots::allCases)
            if (TemplateRoots::folder(k) == name)
                kind = k;
        if (!kind) {
            tree.strays.append({name, path, TemplateRoots::loosely(name), false, {}});
            continue;
        }
        TemplateKindFolder folder{*kind, path, {}, {}, {}};
        for (const QString& entry : AddonFiles::list(path, reader)) {
            const QString at = path + QLatin1Char('/') + entry;
            if (AddonFiles::isRealDir(at)) {
                TemplateCategory category;
                category.name = entry;
                category.path = at;
                folder.categories << category;
            } else if (AddonScan::isTemplateName(entry) && !AddonFiles::isDir(at)) {
                // Reached only by entries that are no folder: the second isDir test keeps out a
                // link to a folder whose name looks like a template.
                folder.looseFiles << entry;
                // A loose file of another kind is misplaced twice over: it counts as mixed too.
                const auto own = TemplateRoots::forExt(AddonFiles::extension(entry));
                if (*kind != TemplateRoot::compositions && own && *own != *kind)
                    folder.looseMixed.append({at, *own});
            }
        }
        std::sort(folder.looseMixed.begin(), folder.looseMixed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        tree.kinds << folder;
    }
    // Pointers into the lists, taken once nothing is appended any more.
    for (TemplateKindFolder& folder : tree.kinds)
        for (TemplateCategory& category : folder.categories)
            jobs.append({&category, folder.kind});
    // Blocks until all categories are filled, which keeps the pointers and the captured references
    // valid for the workers.
    QtConcurrent::blockingMap(Background::workPool(), jobs, [&](const CategoryJob& job) { walkCategory(job, reader); });
    // Collected after the last append to `tree.strays`, because a growing list may move its
    // elements.
    QList<TemplateStray*> strays;
    for (TemplateStray& stray : tree.strays)
        strays << &stray;
    QtConcurrent::blockingMap(Background::workPool(), strays, [&](TemplateStray* stray) { walkStray(*stray, reader); });
    return tree;
}

} // namespace tidora
