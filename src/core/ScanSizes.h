#pragma once

#include "platform/FileWalk.h"

#include <QtGlobal>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidora {

/// The sizes of every folder the size walks of one long scan went through, keyed by the folder's
/// path, so that a later step measuring the same folder, one inside it or one around it reads what
/// is known instead of walking it again (the caches, leftovers, developer and add-on steps of a
/// review all measure some of the same folders). While a `Scope` lives, `FS::size` consults and
/// fills the current one; it is dropped with its scope. Any thread; the scope is made and dropped on
/// one thread.
class ScanSizes {
public:
    /// Makes a fresh set of sizes current until it ends; a newer scope replaces it, and an older one
    /// ending leaves the newer in place.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        ScanSizes& sizes() const { return *m_sizes; }

    private:
        std::shared_ptr<ScanSizes> m_sizes;
    };

    /// The sizes of the scan under way; null when no scope lives.
    static std::shared_ptr<ScanSizes> current();

    /// The allocated bytes of the tree below the folder, when a walk of this scan measured it.
    std::optional<qint64> find(std::string_view folder) const;
    /// Forgets every size: the disk changed under the scan (a clean-up, an undo). Walks under way
    /// record nothing of what they measured.
    void forget();
    qsizetype count() const;

    /// One size walk: answers for the folders already known and, once the walk is over, keeps the
    /// size of every folder it measured. Unless `forget` came in between.
    class Walk : public FolderTally {
    public:
        explicit Walk(ScanSizes& sizes);

        std::optional<qint64> known(std::string_view path) override;
        void measured(std::string_view path, qint64 ownBytes) override;
        /// Keeps the sizes when the folders told add up to `total`, the walk's own answer for `root`.
        void keep(const std::string& root, qint64 total);

    private:
        ScanSizes& m_sizes;
        const quint64 m_generation;
        std::mutex m_lock;
        std::unordered_map<std::string, qint64> m_own;
    };

private:
    mutable std::shared_mutex m_lock;
    std::unordered_map<std::string, qint64> m_trees;
    quint64 m_generation = 0;
};

} // namespace tidora
