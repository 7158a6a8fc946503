#include "platform/BundleInfo.h"

#include <QFile>
#include <plist/plist.h>

namespace tidora::BundleInfo {

namespace {
// An Info.plist is a few kilobytes; anything far larger is not one and is not read into memory.
constexpr qint64 kMaxPlistBytes = 8 * 1024 * 1024;

std::optional<QByteArray> readInfo(const QString& bundlePath)
{
    for (const char* rel : {"/Contents/Info.plist", "/Info.plist"}) {
        QFile f(bundlePath + QLatin1String(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (f.size() > kMaxPlistBytes)
            return std::nullopt;
        return f.readAll();
    }
    return std::nullopt;
}
} // namespace

std::optional<QString> string(const QString& bundlePath, const char* key)
{
    const auto data = readInfo(bundlePath);
    if (!data || data->isEmpty())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data->constData(), uint32_t(data->size()), &root);
    if (!root)
        return std::nullopt;
    std::optional<QString> value;
    if (plist_get_node_type(root) == PLIST_DICT) {
        plist_t node = plist_dict_get_item(root, key);
        if (node && plist_get_node_type(node) == PLIST_STRING) {
            char* s = nullptr;
            plist_get_string_val(node, &s);
            if (s)
                value = QString::fromUtf8(s);
            free(s);
        }
    }
    plist_free(root);
    return value;
}

std::optional<QString> identifier(const QString& bundlePath)
{
    return string(bundlePath, "CFBundleIdentifier");
}

} // namespace tidora::BundleInfo
