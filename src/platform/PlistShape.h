// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <algorithm>
#include <optional>

namespace tidora {

/// What libplist would build from some bytes, worked out on the bytes before it is handed them. Its
/// parser recurses once per nesting level of a binary list, frees what it built recursively (also
/// after an error half-way), builds a whole copy for every reference to a shared binary object, and
/// its string getters abort the process on a string with a NUL inside. So the bytes are read the way
/// the parser reads them (the XML through the same tokens, comments, CDATA and processing
/// instructions included; the binary object table through the same markers, counts and references),
/// and anything this reading cannot follow exactly is refused rather than passed on. Pure; any
/// thread.
namespace PlistShape {

inline constexpr int kMaxDepth = 512;
/// What one node of the parsed tree is counted at beside its text or data: the parser's node and the
/// Qt value it becomes.
inline constexpr qint64 kNodeCost = 128;

/// The most a list of `size` bytes may expand to, in counted bytes: twice its own size and 16 MB
/// more. Far below memory, and a few shared objects cannot multiply it.
qint64 budget(qint64 size);

/// The time a list may take, counted in steps: every reader of it (the checks of the XML and the
/// binary form here, and the conversion of what the parser built) counts what it does and gives up
/// once the steps are spent. The allowance is a fixed amount and a few steps per byte, so reading
/// any list costs at most a linear function of its size, whatever its shape; lists that are really
/// written never come near it.
class Work {
public:
    static constexpr qint64 kBase = 32LL * 1024 * 1024;
    static constexpr qint64 kPerByte = 8;

    explicit Work(qint64 size) : m_allowance(kBase + kPerByte * std::max<qint64>(size, 0)) {}

    /// Counts `steps`; false once more have been spent than allowed.
    bool spend(qint64 steps)
    {
        m_spent += steps;
        return m_spent <= m_allowance;
    }
    bool exhausted() const { return m_spent > m_allowance; }
    qint64 spent() const { return m_spent; }
    qint64 allowance() const { return m_allowance; }

private:
    qint64 m_allowance;
    qint64 m_spent = 0;
};

/// What the parser would build: the deepest node (the top one is 1), the nodes, and the bytes of
/// text and data in them, shared binary objects counted once per reference.
struct Shape {
    int depth = 0;
    qint64 nodes = 0;
    qint64 bytes = 0;

    qint64 cost() const { return nodes * kNodeCost + bytes; }
};

/// The shape of `data`, or nothing when it nests deeper than kMaxDepth, costs more than its
/// budget, refers to itself, holds a string or key with a NUL character, or cannot be followed;
/// also nothing once `work` (a fresh allowance for `data` when none is given) runs out.
std::optional<Shape> measure(const QByteArray& data, Work* work = nullptr);
/// Whether `data` may be handed to the parser: measure gives a shape.
bool allowed(const QByteArray& data);

} // namespace PlistShape

} // namespace tidora
