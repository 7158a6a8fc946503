#include "platform/PlistShape.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tidora::PlistShape {

namespace {

bool matchesAt(const QByteArray& data, qsizetype at, const char* word)
{
    const qsizetype n = qsizetype(std::strlen(word));
    return at + n <= data.size() && std::memcmp(data.constData() + at, word, size_t(n)) == 0;
}

// The nesting of <array> and <dict> elements; a comment that mentions one only makes the estimate
// larger, never smaller. A NUL, raw or as a character reference, would end up inside a string.
bool xmlAllowed(const QByteArray& data)
{
    if (data.contains('\0'))
        return false;
    static const QRegularExpression nulReference(QStringLiteral("&#[xX]?0*;"));
    if (data.contains("&#") && QString::fromLatin1(data).contains(nulReference))
        return false;
    int depth = 0;
    for (qsizetype i = data.indexOf('<'); i >= 0; i = data.indexOf('<', i + 1)) {
        const bool closing = matchesAt(data, i + 1, "/");
        const qsizetype name = i + (closing ? 2 : 1);
        qsizetype after = -1;
        if (matchesAt(data, name, "array"))
            after = name + 5;
        else if (matchesAt(data, name, "dict"))
            after = name + 4;
        if (after < 0 || after >= data.size())
            continue;
        const char c = data.at(after);
        if (c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            continue;
        if (closing) {
            --depth;
            continue;
        }
        const qsizetype end = data.indexOf('>', after);
        if (end > 0 && data.at(end - 1) == '/')
            continue; // <array/>
        if (++depth > kMaxDepth)
            return false;
    }
    return true;
}

// The trailer and object table of a binary list, read just far enough to know how deep its
// containers nest, how many nodes the parser would build (a shared object once per reference) and
// whether a string holds a NUL.
class Binary {
public:
    explicit Binary(const QByteArray& data) : m_data(reinterpret_cast<const uchar*>(data.constData()))
    {
        const qsizetype n = data.size();
        if (n < 8 + 32)
            return;
        const uchar* t = m_data + n - 32;
        m_offsetSize = t[6];
        m_refSize = t[7];
        m_count = be(t + 8, 8);
        m_top = be(t + 16, 8);
        m_table = be(t + 24, 8);
        m_end = quint64(n - 32);
        m_ok = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_count <= m_end &&
               m_top < m_count && m_table <= m_end && m_count * m_offsetSize <= m_end - m_table;
    }

    bool allowed() { return !m_ok || (stringsWithoutNul() && shapeWithinLimits()); }

private:
    // One object: its type (the marker's high half), its element count and where its payload starts.
    struct Object {
        int type = -1;
        quint64 count = 0;
        quint64 at = 0;
    };

    static quint64 be(const uchar* p, quint64 size)
    {
        quint64 v = 0;
        for (quint64 i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    Object object(quint64 index) const
    {
        const quint64 offset = be(m_data + m_table + index * m_offsetSize, m_offsetSize);
        if (offset >= m_end)
            return {};
        const uchar marker = m_data[offset];
        Object o{marker >> 4, quint64(marker & 0x0F), offset + 1};
        if (o.count == 0x0F) {
            if (o.at >= m_end || (m_data[o.at] >> 4) != 0x1)
                return {};
            const quint64 size = quint64(1) << (m_data[o.at] & 0x0F);
            if (size > 8 || o.at + 1 + size > m_end)
                return {};
            o.count = be(m_data + o.at + 1, size);
            o.at += 1 + size;
        }
        return o;
    }

    // Every ASCII and UTF-16 string, dictionary keys included, reached or not.
    bool stringsWithoutNul() const
    {
        for (quint64 i = 0; i < m_count; ++i) {
            const Object o = object(i);
            const quint64 unit = o.type == 0x5 ? 1 : o.type == 0x6 ? 2 : 0;
            if (unit == 0 || o.count > m_end || o.count * unit > m_end - o.at)
                continue;
            for (quint64 c = 0; c < o.count; ++c)
                if (be(m_data + o.at + c * unit, unit) == 0)
                    return false;
        }
        return true;
    }

    // The references an array, set or dictionary holds (a dictionary's keys, then its values).
    struct Refs {
        const uchar* at = nullptr;
        quint64 count = 0;
    };
    Refs children(quint64 index) const
    {
        Object o = object(index);
        if (o.type != 0xA && o.type != 0xC && o.type != 0xD)
            return {};
        if (o.type == 0xD)
            o.count *= 2;
        if (o.count > m_end || o.count * m_refSize > m_end - o.at)
            return {};
        return {m_data + o.at, o.count};
    }

    bool shapeWithinLimits() const
    {
        // Per object: depth below it (0 unknown, -1 being visited) and the nodes it expands to.
        std::vector<qint16> depth(size_t(m_count), 0);
        std::vector<qint64> nodes(size_t(m_count), 0);
        struct Frame {
            quint64 object;
            quint64 next; // the next child reference to follow
        };
        std::vector<Frame> stack{{m_top, 0}};
        depth[size_t(m_top)] = -1;
        while (!stack.empty()) {
            if (int(stack.size()) > kMaxDepth)
                return false;
            Frame& frame = stack.back();
            const Refs refs = children(frame.object);
            if (frame.next < refs.count) {
                const quint64 child = be(refs.at + frame.next * m_refSize, m_refSize);
                ++frame.next;
                if (child >= m_count)
                    return true; // the parser refuses the whole list
                if (depth[size_t(child)] == -1)
                    return false; // a cycle
                if (depth[size_t(child)] == 0) {
                    depth[size_t(child)] = -1;
                    stack.push_back({child, 0});
                }
                continue;
            }
            qint16 deepest = 0;
            qint64 total = 1;
            for (quint64 i = 0; i < refs.count; ++i) {
                const auto c = size_t(be(refs.at + i * m_refSize, m_refSize));
                deepest = std::max(deepest, depth[c]);
                total += nodes[c];
                if (total > kMaxNodes)
                    return false;
            }
            if (deepest + 1 > kMaxDepth)
                return false;
            depth[size_t(frame.object)] = qint16(deepest + 1);
            nodes[size_t(frame.object)] = total;
            stack.pop_back();
        }
        return true;
    }

    const uchar* m_data;
    bool m_ok = false;
    quint64 m_offsetSize = 0;
    quint64 m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_table = 0;
    quint64 m_end = 0;
};

} // namespace

bool allowed(const QByteArray& data)
{
    return data.startsWith("bplist00") ? Binary(data).allowed() : xmlAllowed(data);
}

} // namespace tidora::PlistShape
