// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlistShapeParts.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tidora::PlistShape::detail {

namespace {

// The binary form, read as libplist reads it: the trailer, the offset table, each object's marker and
// count, and the references of arrays, sets and dictionaries. Every object reached from the top is
// checked; what the parser would refuse, and counts or sizes no writer uses, are refused here.
class Binary {
public:
    Binary(const QByteArray& data, qint64 budget, Work& work)
        : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size())), m_budget(budget),
          m_work(work)
    {
    }

    std::optional<Shape> measure()
    {
        if (!readTrailer())
            return std::nullopt;
        return walk();
    }

private:
    struct Object {
        int type = -1;
        quint64 count = 0;
        quint64 at = 0; // where its payload or references start
    };
    // The shape below one object, once known.
    struct Below {
        int depth = 0;
        qint64 nodes = 0;
        qint64 bytes = 0;
    };

    static quint64 be(const uchar* p, quint64 size)
    {
        quint64 v = 0;
        for (quint64 i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    bool readTrailer()
    {
        if (m_size < 8 + 32)
            return false;
        const uchar* t = m_data + m_size - 32;
        m_offsetSize = t[6];
        m_refSize = t[7];
        m_count = be(t + 8, 8);
        m_top = be(t + 16, 8);
        m_table = be(t + 24, 8);
        const quint64 end = m_size - 32;
        // Wider offsets and references are read by the parser from their last eight bytes only.
        return m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_count > 0 &&
               m_top < m_count && m_table >= 8 && m_table < end && m_count <= (end - m_table) / m_offsetSize;
    }

    // The object at `index`, or type -1 when the parser would refuse it.
    Object object(quint64 index) const
    {
        const quint64 offset = be(m_data + m_table + index * m_offsetSize, m_offsetSize);
        if (offset >= m_table)
            return {};
        const uchar marker = m_data[offset];
        Object o{marker >> 4, quint64(marker & 0x0F), offset + 1};
        const bool counted = o.type == 0x4 || o.type == 0x5 || o.type == 0x6 || o.type == 0xA || o.type == 0xC ||
                             o.type == 0xD;
        if (counted && o.count == 0x0F) {
            if (o.at >= m_table || (m_data[o.at] >> 4) != 0x1)
                return {};
            // Counts of 16 bytes and more are read by the parser from their last eight: no writer
            // makes them, and the parser and this check must not read them differently.
            const quint64 size = quint64(1) << (m_data[o.at] & 0x0F);
            if (size > 8 || o.at + 1 + size > m_table)
                return {};
            o.count = be(m_data + o.at + 1, size);
            o.at += 1 + size;
        }
        const quint64 room = m_table - o.at;
        switch (o.type) {
        case 0x0:
            return o.count == 0x8 || o.count == 0x9 ? o : Object{};
        case 0x1:
            return o.count <= 4 && (quint64(1) << o.count) <= room ? o : Object{};
        case 0x2:
            return (o.count == 2 || o.count == 3) && (quint64(1) << o.count) <= room ? o : Object{};
        case 0x3:
            return o.count == 3 && 8 <= room ? o : Object{};
        case 0x4:
        case 0x5:
            return o.count <= room ? o : Object{};
        case 0x6:
            return o.count <= room / 2 ? o : Object{};
        case 0x8: {
            const quint64 size = o.count + 1;
            if ((size != 1 && size != 2 && size != 4 && size != 8) || size > room ||
                be(m_data + o.at, size) > 0xFFFFFFFFu)
                return {};
            return o;
        }
        case 0xA:
        case 0xC:
            return o.count <= room / m_refSize ? o : Object{};
        case 0xD:
            return o.count <= room / m_refSize / 2 ? o : Object{};
        default:
            return {};
        }
    }

    static bool isContainer(const Object& o) { return o.type == 0xA || o.type == 0xC || o.type == 0xD; }
    static quint64 references(const Object& o) { return o.type == 0xD ? o.count * 2 : o.count; }

    // The bytes of text or data a leaf becomes; false for a string with a NUL inside.
    bool leafBytes(const Object& o, qint64& bytes) const
    {
        bytes = 0;
        // Its text is looked through once.
        if ((o.type == 0x5 || o.type == 0x6) && !m_work.spend(qint64(o.count)))
            return false;
        if (o.type == 0x4) {
            bytes = qint64(o.count);
        } else if (o.type == 0x5) {
            if (std::memchr(m_data + o.at, '\0', size_t(o.count)))
                return false;
            bytes = qint64(o.count);
        } else if (o.type == 0x6) {
            for (quint64 c = 0; c < o.count; ++c)
                if (be(m_data + o.at + c * 2, 2) == 0)
                    return false;
            bytes = qint64(o.count) * 3; // at most three bytes of UTF-8 per unit
        }
        return true;
    }

    quint64 reference(const Object& o, quint64 i) const { return be(m_data + o.at + i * m_refSize, m_refSize); }

    // Depth first from the top, every object's shape worked out once and then added per reference.
    std::optional<Shape> walk()
    {
        enum : uchar { unseen, open, known };
        std::vector<uchar> state(size_t(m_count), unseen);
        std::vector<Below> below(static_cast<size_t>(m_count));
        struct Frame {
            quint64 index;
            Object object;
            quint64 next = 0;
            Below sum;
        };
        std::vector<Frame> stack;
        const auto enter = [&](quint64 index) -> std::optional<Below> {
            if (!m_work.spend(1))
                return std::nullopt;
            const Object o = object(index);
            if (o.type < 0)
                return std::nullopt;
            if (!isContainer(o)) {
                qint64 bytes = 0;
                if (!leafBytes(o, bytes))
                    return std::nullopt;
                state[size_t(index)] = known;
                below[size_t(index)] = {1, 1, bytes};
                return below[size_t(index)];
            }
            state[size_t(index)] = open;
            stack.push_back({index, o, 0, {0, 1, 0}});
            return Below{};
        };
        if (!enter(m_top) || int(stack.size()) > kMaxDepth)
            return std::nullopt;
        if (stack.empty())
            return finish(below[size_t(m_top)]);
        for (;;) {
            Frame& frame = stack.back();
            if (frame.next == references(frame.object)) {
                Below done = frame.sum;
                done.depth += 1;
                const quint64 index = frame.index;
                state[size_t(index)] = known;
                below[size_t(index)] = done;
                stack.pop_back();
                if (stack.empty())
                    return finish(done);
                add(stack.back().sum, done);
                continue;
            }
            const quint64 i = frame.next++;
            // Each reference is followed once; what is below an object is worked out only once.
            if (!m_work.spend(1))
                return std::nullopt;
            const quint64 child = reference(frame.object, i);
            if (child >= m_count)
                return std::nullopt;
            if (frame.object.type == 0xD && i < frame.object.count) {
                // A key is a string; the parser would build any other value before it looked.
                const int type = object(child).type;
                if (type != 0x5 && type != 0x6)
                    return std::nullopt;
            }
            switch (state[size_t(child)]) {
            case open:
                return std::nullopt; // the list holds itself
            case known:
                add(frame.sum, below[size_t(child)]);
                break;
            default: {
                const auto leaf = enter(child);
                if (!leaf || int(stack.size()) > kMaxDepth)
                    return std::nullopt;
                if (stack.back().index != child)
                    add(stack.back().sum, *leaf);
                break;
            }
            }
            if (!withinLimits(stack.back().sum))
                return std::nullopt;
        }
    }

    // The children's depth is the deepest of them; nodes and bytes add up.
    void add(Below& sum, const Below& child) const
    {
        sum.depth = std::max(sum.depth, child.depth);
        sum.nodes = std::min(sum.nodes + child.nodes, m_budget);
        sum.bytes = std::min(sum.bytes + child.bytes, m_budget);
    }
    bool withinLimits(const Below& b) const
    {
        return b.depth < kMaxDepth && b.nodes <= m_budget / kNodeCost && b.nodes * kNodeCost + b.bytes <= m_budget;
    }
    std::optional<Shape> finish(const Below& top) const
    {
        const Shape shape{top.depth, top.nodes, top.bytes};
        if (shape.depth > kMaxDepth || shape.cost() > m_budget)
            return std::nullopt;
        return shape;
    }

    const uchar* m_data;
    quint64 m_size;
    qint64 m_budget;
    Work& m_work;
    quint64 m_offsetSize = 0;
    quint64 m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_table = 0;
};

} // namespace

std::optional<Shape> measureBinary(const QByteArray& data, qint64 budget, Work& work)
{
    return Binary(data, budget, work).measure();
}

} // namespace tidora::PlistShape::detail
