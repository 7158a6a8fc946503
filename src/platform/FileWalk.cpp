// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWalk.h"

#include "platform/LinuxDirReader.h"
#include "platform/UniqueFd.h"

#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <mutex>
#include <sys/vfs.h>
#include <unistd.h>

namespace tidora {

std::string WalkEntry::path() const
{
    std::string p;
    p.reserve(folder.size() + 1 + name.size());
    p.append(folder);
    if (p.empty() || p.back() != '/')
        p.push_back('/');
    p.append(name);
    return p;
}

bool FileWalk::onPseudoFileSystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
    case AUTOFS_SUPER_MAGIC: // entering one would mount whatever it stands for
    case 0x62656570:         // configfs
    case 0x65735543:         // fusectl
    case 0x19800202:         // mqueue
        return true;
    default:
        return false;
    }
}

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Below this many folders a tree is measured on the calling thread alone: starting helpers costs
// more than small trees take.
constexpr int kFoldersBeforeHelpers = 24;

struct Item {
    std::shared_ptr<UniqueFd> parent; // null for a root, which is opened by its path
    std::string name;
    std::string path;
    dev_t parentDev = 0;
    bool root = false;
};

struct Walk {
    const DirReader* reader;
    WalkVisitor* visitor;
    const std::atomic<bool>* stop;
    bool statuses = true;
    FolderTally* tally = nullptr;

    std::mutex lock;
    std::condition_variable wake;
    std::vector<Item> stack;
    int busy = 0;
    bool finished = false;
    qint64 total = 0;
    int foldersDone = 0;
    bool helpersStarted = false;

    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }

    // One folder: its own blocks, then every entry. Subfolders go to `found` for any thread to take.
    qint64 process(const Item& item, std::vector<Item>& found, char* buffer)
    {
        const int fd = item.parent ? reader->openDir(item.parent->get(), item.name.c_str(), item.path)
                                   : reader->openDir(AT_FDCWD, item.path.c_str(), item.path);
        if (fd < 0)
            return 0;
        auto self = std::make_shared<UniqueFd>(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return 0;
        // Only a mount point can change the file system, so statfs is asked only there.
        if ((item.root || st.st_dev != item.parentDev) && FileWalk::onPseudoFileSystem(fd))
            return 0;
        qint64 sum = qint64(st.st_blocks) * 512;
        const dev_t dev = st.st_dev;

        for (;;) {
            const long n = reader->readEntries(fd, buffer, kBufferSize);
            if (n <= 0)
                break;
            for (long off = 0; off < n;) {
                auto* d = reinterpret_cast<struct dirent64*>(buffer + off);
                off += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                unsigned char type = d->d_type;
                struct stat est {};
                const bool stated = type != DT_DIR && (statuses || type == DT_UNKNOWN);
                if (stated) {
                    if (reader->statAt(fd, name, &est) != 0)
                        continue; // gone since the listing, or not ours to read: adds nothing
                    type = IFTODT(est.st_mode);
                }
                const std::string_view nameView(name);
                if (type == DT_DIR) {
                    if (visitor && !visitor->visit({item.path, nameView, DT_DIR, nullptr}))
                        continue;
                    Item child{self, std::string(nameView), {}, dev, false};
                    child.path.reserve(item.path.size() + 1 + nameView.size());
                    child.path.append(item.path);
                    if (child.path.back() != '/')
                        child.path.push_back('/');
                    child.path.append(nameView);
                    if (tally) {
                        if (const std::optional<qint64> known = tally->known(child.path)) {
                            sum += *known;
                            continue;
                        }
                    }
                    found.push_back(std::move(child));
                    continue;
                }
                if (stated)
                    sum += qint64(est.st_blocks) * 512;
                if (visitor)
                    visitor->visit({item.path, nameView, type, stated ? &est : nullptr});
            }
        }
        if (tally)
            tally->measured(item.path, sum);
        return sum;
    }

    // The loop every thread runs, the caller included. Returns when no folder is left anywhere.
    void work(QThreadPool* pool, int maxThreads, const std::shared_ptr<Walk>& keepAlive, bool caller)
    {
        std::unique_ptr<char[]> buffer(new char[kBufferSize]);
        std::vector<Item> found;
        qint64 sum = 0;
        std::unique_lock guard(lock);
        for (;;) {
            total += sum;
            sum = 0;
            while (!finished && stack.empty() && busy > 0)
                wake.wait(guard);
            if (!finished && (stack.empty() || stopped())) {
                finished = true;
                wake.notify_all();
            }
            if (finished) {
                wake.notify_all();
                // The caller owns the visitor: no helper may still be inside a folder when it returns.
                while (caller && busy > 0)
                    wake.wait(guard);
                return;
            }
            Item item = std::move(stack.back());
            stack.pop_back();
            ++busy;
            guard.unlock();

            found.clear();
            sum = process(item, found, buffer.get());
            item.parent.reset(); // lets the parent's descriptor close as soon as its last child is open

            guard.lock();
            --busy;
            ++foldersDone;
            for (auto& f : found)
                stack.push_back(std::move(f));
            if (!found.empty())
                found.size() > 1 ? wake.notify_all() : wake.notify_one();
            if (caller && pool && !helpersStarted && foldersDone >= kFoldersBeforeHelpers && stack.size() > 1) {
                helpersStarted = true;
                guard.unlock();
                startHelpers(pool, maxThreads, keepAlive);
                guard.lock();
            }
        }
    }

    void startHelpers(QThreadPool* pool, int maxThreads, const std::shared_ptr<Walk>& self)
    {
        // tryStart never queues: a busy pool simply leaves the caller to walk alone.
        for (int i = 1; i < maxThreads; ++i) {
            const bool started =
                pool->tryStart([self, pool, maxThreads] { self->work(pool, maxThreads, self, false); });
            if (!started)
                break;
        }
    }
};

} // namespace

qint64 FileWalk::run(const std::vector<std::string>& roots, WalkVisitor* visitor, const Options& options)
{
    auto walk = std::make_shared<Walk>();
    walk->reader = options.reader ? options.reader : &LinuxDirReader::instance();
    walk->visitor = visitor;
    walk->stop = options.stop;
    walk->statuses = options.statuses;
    walk->tally = options.statuses && !visitor ? options.tally : nullptr;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        walk->stack.push_back(Item{nullptr, {}, *it, 0, true});
    const int maxThreads = options.maxThreads > 0 ? options.maxThreads : QThread::idealThreadCount();
    walk->work(options.pool, maxThreads, walk, true);
    std::lock_guard guard(walk->lock);
    return walk->total;
}

} // namespace tidora
