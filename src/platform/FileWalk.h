// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DirReader.h"

#include <QtGlobal>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QThreadPool;

namespace tidora {

/// One entry met by a walk. Valid only during the visit.
struct WalkEntry {
    std::string_view folder; ///< full path of the folder that holds the entry
    std::string_view name;
    unsigned char type;    ///< DT_REG, DT_DIR, DT_LNK, …
    const struct stat* st; ///< the entry's own status; null for a folder (it is read when opened) and,
                           ///< in a walk that reads no statuses, for whatever the listing names the kind of

    std::string path() const;
};

/// Told about every entry of a walk, from several walk threads at once: must guard its own state.
class WalkVisitor {
public:
    virtual ~WalkVisitor() = default;
    /// For a folder the answer says whether to go inside; for anything else it is ignored.
    virtual bool visit(const WalkEntry& entry) = 0;
};

/// Sizes of folder trees known before a size walk and the folders it measures, for a caller that
/// keeps them between walks. Called from several walk threads at once: must guard its own state.
class FolderTally {
public:
    virtual ~FolderTally() = default;
    /// The allocated bytes of the whole tree below the folder `path` when already known: the walk adds
    /// them and does not go in.
    virtual std::optional<qint64> known(std::string_view path) = 0;
    /// A folder read to its end: its own blocks and those of every entry in it that is no folder
    /// (folders it skipped as known included). Folders that could not be opened are not told.
    virtual void measured(std::string_view path, qint64 ownBytes) = 0;
};

/// The file-system walk under every size and search: getdents64 and fstatat relative to open folder
/// descriptors, links never followed, procfs/sysfs and their kind never entered, folders opened
/// without updating their access time where the kernel allows it. A large tree is spread over idle
/// threads of a pool; the calling thread always works too, so a walk started from a pool thread
/// cannot starve. Unreadable folders add nothing; entries that vanish are skipped.
class FileWalk {
public:
    struct Options {
        const DirReader* reader = nullptr;       ///< null: the plain system calls
        QThreadPool* pool = nullptr;             ///< where helpers come from; null: the calling thread only
        int maxThreads = 0;                      ///< threads in all, caller included; 0: one per core
        const std::atomic<bool>* stop = nullptr; ///< checked before each folder
        /// false: only the listings are read, and an entry's status only where the listing does not
        /// tell its kind; what is visited without a status adds nothing to the total. For searches by
        /// name: one stat call less per file.
        bool statuses = true;
        /// Consulted and told about every folder; only for a size walk (no visitor, statuses read).
        FolderTally* tally = nullptr;
    };

    /// Walks the folders `roots` (absolute paths; a root that is a link or not a folder adds nothing)
    /// and returns the allocated bytes (st_blocks × 512) of every folder opened and every other entry
    /// below them, hard links once per link. The roots themselves are not visited.
    static qint64 run(const std::vector<std::string>& roots, WalkVisitor* visitor, const Options& options);

    /// Whether the open descriptor lies on a kernel pseudo file system (procfs, sysfs, cgroup, …).
    static bool onPseudoFileSystem(int fd);
};

} // namespace tidora
