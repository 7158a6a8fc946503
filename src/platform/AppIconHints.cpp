// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppIconHints.h"

#include <QHash>
#include <mutex>

namespace tidora::AppIconHints {

namespace {
std::mutex& lock()
{
    static std::mutex m;
    return m;
}
QHash<QString, QString>& hints()
{
    static QHash<QString, QString> h;
    return h;
}
} // namespace

void set(const QString& path, const QString& icon)
{
    std::lock_guard guard(lock());
    hints().insert(path, icon);
}

std::optional<QString> of(const QString& path)
{
    std::lock_guard guard(lock());
    const auto it = hints().constFind(path);
    return it == hints().cend() ? std::nullopt : std::optional(*it);
}

} // namespace tidora::AppIconHints
