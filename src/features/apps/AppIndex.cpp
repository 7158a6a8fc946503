// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppIndex.h"

namespace tidora {

AppIndex::AppIndex(QList<InstalledApp> apps) : m_apps(std::move(apps))
{
    m_byID.reserve(m_apps.size());
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        const QString id = m_apps.at(i).bundleID.toLower();
        if (!id.isEmpty() && !m_byID.contains(id))
            m_byID.insert(id, i);
    }
}

const InstalledApp* AppIndex::byIdentifier(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto it = m_byID.constFind(id.toLower());
    return it == m_byID.cend() ? nullptr : &m_apps.at(*it);
}

} // namespace tidora
