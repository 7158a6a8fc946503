// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileWalk.h"

#include <QtGlobal>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidora {

/// The sizes of every folder the size walks of one long scan went through, keyed by the folder's
/// path, so that a later step measuring the same folder, one inside it or one around it reads what
/// is known instead of walking it again (the caches, leftovers, developer and add-on steps of a
/// review all measure some of the same folders). The review owns one for its run and hands it to
/// the scans it starts, which pass it to `FS::size`. Any thread.
class ScanSizes {
public:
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
