#include "platform/Plist.h"

#include <QDateTime>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace tidora::Plist {

namespace {

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01 00:00 UTC.
constexpr qint64 kEpoch2001 = 978307200;

bool matchesAt(const QByteArray& data, qsizetype at, const char* word)
{
    const qsizetype n = qsizetype(std::strlen(word));
    return at + n <= data.size() && std::memcmp(data.constData() + at, word, size_t(n)) == 0;
}

// The deepest nesting of <array> and <dict> elements; a comment that mentions one only makes the
// estimate larger, never smaller.
bool xmlShapeAllowed(const QByteArray& data)
{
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

// Reads the trailer and object table of a binary list just far enough to know how deep its
// containers nest and how many nodes the parser would build (a shared object is built once per
// reference). Malformed tables are left for the parser to refuse.
class BinaryShape {
public:
    explicit BinaryShape(const QByteArray& data) : m_data(reinterpret_cast<const uchar*>(data.constData()))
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

    bool allowed()
    {
        if (!m_ok)
            return true;
        // Per object: depth below it (0 unknown, -1 being visited) and the nodes it expands to.
        std::vector<qint16> depth(size_t(m_count), 0);
        std::vector<qint64> nodes(size_t(m_count), 0);
        struct Frame {
            quint64 object;
            quint64 next; // index of the next child reference to follow
        };
        std::vector<Frame> stack{{m_top, 0}};
        depth[size_t(m_top)] = -1;
        while (!stack.empty()) {
            if (int(stack.size()) > kMaxDepth)
                return false;
            Frame& frame = stack.back();
            const auto refs = children(frame.object);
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

private:
    struct Refs {
        const uchar* at = nullptr;
        quint64 count = 0;
    };

    static quint64 be(const uchar* p, quint64 size)
    {
        quint64 v = 0;
        for (quint64 i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // The references an array, set or dictionary holds (a dictionary's keys, then its values);
    // none for any other object or one whose bytes do not fit.
    Refs children(quint64 object) const
    {
        const quint64 offset = be(m_data + m_table + object * m_offsetSize, m_offsetSize);
        if (offset >= m_end)
            return {};
        const uchar marker = m_data[offset];
        const int type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return {};
        quint64 count = marker & 0x0F;
        quint64 at = offset + 1;
        if (count == 0x0F) {
            if (at >= m_end || (m_data[at] >> 4) != 0x1)
                return {};
            const quint64 size = quint64(1) << (m_data[at] & 0x0F);
            if (size > 8 || at + 1 + size > m_end)
                return {};
            count = be(m_data + at + 1, size);
            at += 1 + size;
        }
        if (type == 0xD)
            count *= 2;
        if (count > m_end || count * m_refSize > m_end - at)
            return {};
        return {m_data + at, count};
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

QString takeString(char* s)
{
    QString out = s ? QString::fromUtf8(s) : QString();
    std::free(s);
    return out;
}

QVariant convert(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Binary lists store negative integers as 64-bit two's complement.
        return qint64(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        return takeString(s);
    }
    case PLIST_KEY: {
        char* s = nullptr;
        plist_get_key_val(node, &s);
        return takeString(s);
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QDateTime::fromMSecsSinceEpoch((kEpoch2001 + sec) * 1000 + usec / 1000, Qt::UTC);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray out(bytes, qsizetype(length));
        std::free(bytes);
        return out;
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return quint64(v);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(qsizetype(n));
        for (uint32_t i = 0; i < n; ++i)
            list << convert(plist_array_get_item(node, i));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            map.insert(takeString(key), convert(value));
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

} // namespace

std::optional<QVariant> parse(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    const bool binary = data.startsWith("bplist00");
    if (binary ? !BinaryShape(data).allowed() : !xmlShapeAllowed(data))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return std::nullopt;
    QVariant value = convert(root);
    plist_free(root);
    return value;
}

std::optional<QVariant> read(const QString& path, qint64 limit)
{
    const auto data = SafeRead::file(path, limit);
    return data ? parse(*data) : std::nullopt;
}

std::optional<QVariantMap> readDict(const QString& path, qint64 limit)
{
    const auto value = read(path, limit);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

std::optional<QString> text(const QVariantMap& dict, const QString& key)
{
    const auto it = dict.constFind(key);
    if (it == dict.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

std::optional<QStringList> texts(const QVariantMap& dict, const QString& key)
{
    const auto it = dict.constFind(key);
    if (it == dict.constEnd() || it->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    for (const QVariant& item : it->toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        out << item.toString();
    }
    return out;
}

} // namespace tidora::Plist
