// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScanSizes.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tidora {

// Keeps a shared table of folder sizes that finished walks fill and later walks read. A `Walk`
// collects each folder's own bytes in a private map, and `keep` turns them into tree totals and
// publishes them all or not at all. The generation ties the two together: `forget` raises it, and
// a walk begun under an older one publishes nothing. Lookups share the table's lock, while changes
// take it alone.
std::optional<qint64> ScanSizes::find(std::string_view folder) const
{
    const std::shared_lock guard(m_lock);
    const auto it = m_trees.find(std::string(folder));
    if (it == m_trees.end())
        return std::nullopt;
    return it->second;
}

void ScanSizes::forget()
{
    const std::unique_lock guard(m_lock);
    m_trees.clear();
    ++m_generation;
}

qsizetype ScanSizes::count() const
{
    const std::shared_lock guard(m_lock);
    return qsizetype(m_trees.size());
}

// The generation is read under the lock at construction, so create the walk before its first
// folder is read; a `forget` after that is noticed in `keep`.
ScanSizes::Walk::Walk(ScanSizes& sizes)
    : m_sizes(sizes), m_generation([&sizes] {
          const std::shared_lock guard(sizes.m_lock);
          return sizes.m_generation;
      }())
{
}

std::optional<qint64> ScanSizes::Walk::known(std::string_view path)
{
    return m_sizes.find(path);
}

void ScanSizes::Walk::measured(std::string_view path, qint64 ownBytes)
{
    const std::lock_guard guard(m_lock);
    // A path told twice keeps its first figure.
    m_own.emplace(std::string(path), ownBytes);
}

void ScanSizes::Walk::keep(const std::string& root, qint64 total)
{
    const std::lock_guard guard(m_lock);
    // Deepest first: every folder's tree is whole before it is added to its parent's.
    std::vector<std::unordered_map<std::string, qint64>::iterator> folders;
    folders.reserve(m_own.size());
    for (auto it = m_own.begin(); it != m_own.end(); ++it)
        folders.push_back(it);
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a->first.size() > b->first.size(); });
    // With own bytes /a 1, /a/b 5 and /a/b/c 10, /a/b becomes 15 and then /a 16. The sums
    // overwrite the own bytes, so call this once per walk.
    for (const auto& it : folders) {
        if (it->first == root)
            continue;
        const std::size_t slash = it->first.rfind('/');
        if (slash == std::string::npos)
            return;
        const auto parent = m_own.find(slash == 0 ? std::string("/") : it->first.substr(0, slash));
        // A folder the walk found is always inside one it read: anything else is not this walk's.
        if (parent == m_own.end())
            return;
        parent->second += it->second;
    }
    const auto top = m_own.find(root);
    if (top == m_own.end() || top->second != total)
        return;
    // Held across both the check and the writes, so `forget` cannot slip in between and leave
    // stale sizes behind.
    const std::unique_lock guard2(m_sizes.m_lock);
    if (m_sizes.m_generation != m_generation)
        return;
    for (const auto& [path, bytes] : m_own)
        m_sizes.m_trees.insert_or_assign(path, bytes);
}

} // namespace tidora
