// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Plist.h"

#include "platform/PlistShape.h"

#include <QDateTime>
#include <QScopeGuard>
#include <algorithm>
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

QString takeString(char* s)
{
    QString out = s ? QString::fromUtf8(s) : QString();
    std::free(s);
    return out;
}

// Turns the parser's tree into Qt values. Bounded on its own, whatever was checked before: a node
// deeper than PlistShape::kMaxDepth, a tree past its budget or steps past the list's allowance stop
// the conversion. Arrays and dictionaries are walked with the parser's iterators, one step per item:
// libplist finds the n-th item of a binary array by walking to it, so reading by index would cost
// the square of the array's length.
class Converter {
public:
    Converter(qint64 budget, PlistShape::Work& work) : m_left(budget), m_work(work) {}

    std::optional<QVariant> run(plist_t root)
    {
        QVariant value = convert(root, 1);
        if (m_over)
            return std::nullopt;
        return value;
    }

private:
    bool charge(qint64 bytes)
    {
        m_left -= PlistShape::kNodeCost + bytes;
        m_over = m_over || m_left < 0 || !m_work.spend(1 + bytes);
        return !m_over;
    }

    QVariant convert(plist_t node, int depth)
    {
        if (depth > PlistShape::kMaxDepth)
            m_over = true;
        if (m_over)
            return {};
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            charge(0);
            return bool(b);
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            charge(0);
            // Binary lists store negative integers as 64-bit two's complement.
            return qint64(v);
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            charge(0);
            return v;
        }
        case PLIST_STRING: {
            // Not plist_get_string_val: it aborts on a NUL inside (refused before parsing anyway).
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            if (!charge(qint64(length)))
                return {};
            return s ? QString::fromUtf8(s, qsizetype(length)) : QString();
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            charge(0);
            return QDateTime::fromMSecsSinceEpoch((kEpoch2001 + sec) * 1000 + usec / 1000, Qt::UTC);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            if (!charge(qint64(length)))
                return {};
            return QByteArray(bytes, qsizetype(length));
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            charge(0);
            return quint64(v);
        }
        case PLIST_ARRAY: {
            const uint32_t n = plist_array_get_size(node);
            if (!charge(0))
                return {};
            QVariantList list;
            list.reserve(qsizetype(std::min<uint32_t>(n, 4096)));
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            while (!m_over) {
                plist_t item = nullptr;
                plist_array_next_item(node, it, &item);
                if (!item)
                    break;
                list << convert(item, depth + 1);
            }
            std::free(it);
            return list;
        }
        case PLIST_DICT: {
            if (!charge(0))
                return {};
            QVariantMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            while (!m_over) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    std::free(key);
                    break;
                }
                const QString name = takeString(key);
                if (charge(name.size()))
                    map.insert(name, convert(value, depth + 1));
            }
            std::free(it);
            return map;
        }
        default:
            return {};
        }
    }

    qint64 m_left;
    PlistShape::Work& m_work;
    bool m_over = false;
};

} // namespace

std::optional<QVariant> parse(const QByteArray& data, qint64* steps)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    PlistShape::Work work(data.size());
    const auto tell = qScopeGuard([&] {
        if (steps)
            *steps = work.spent();
    });
    // libplist is handed only what it can parse and free within the same bounds.
    if (!PlistShape::measure(data, &work))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return std::nullopt;
    auto value = Converter(PlistShape::budget(data.size()), work).run(root);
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
