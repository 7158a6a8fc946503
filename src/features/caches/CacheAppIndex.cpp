// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheAppIndex.h"

#include "features/downloads/DownloadsStore.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace tidora {

namespace {
QString vendorOf(const QString& lowerId)
{
    const QStringList parts = lowerId.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.at(1) : QString();
}
} // namespace

CacheAppIndex::CacheAppIndex(QList<InstalledApp> list) : m_index(std::move(list))
{
    const QList<InstalledApp>& all = apps();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString id = all.at(i).bundleID.toLower();
        // Only the first application of an identifier stands for it, as in the identifier lookup.
        if (m_index.byIdentifier(id) == &all.at(i))
            m_prefixes.append({id + QLatin1Char('.'), i});
        const QString name = DownloadsStore::norm(all.at(i).name);
        if (!m_byName.contains(name))
            m_byName.insert(name, i);
        const QString vendor = vendorOf(id);
        if (!vendor.isEmpty())
            m_byVendor[vendor].append(i);
    }
    // When both com.example and com.example.editor could own com.example.editor.updater, the more
    // specific identifier wins; equal lengths keep list order, so the answer never varies.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

const InstalledApp* CacheAppIndex::match(const QString& name) const
{
    const QString lower = name.toLower();
    if (const InstalledApp* app = m_index.byIdentifier(lower))
        return app;
    const QString normalised = DownloadsStore::norm(name);
    if (!normalised.isEmpty())
        if (const auto it = m_byName.constFind(normalised); it != m_byName.cend())
            return &apps().at(*it);
    for (const auto& [prefix, index] : m_prefixes)
        if (lower.startsWith(prefix))
            return &apps().at(index);
    return nullptr;
}

QList<const InstalledApp*> CacheAppIndex::vendorApps(const QString& vendor) const
{
    QList<const InstalledApp*> result;
    const auto it = m_byVendor.constFind(vendor.toLower());
    if (it == m_byVendor.cend())
        return result;
    for (qsizetype i : *it)
        result.append(&apps().at(i));
    return result;
}

const InstalledApp* CacheAppIndex::pick(const QString& name, const QString& vendor) const
{
    const QString n = DownloadsStore::norm(name);
    const qsizetype nCount = characters(n);
    if (nCount < 4)
        return nullptr;
    const auto it = m_byVendor.constFind(vendor.toLower());
    if (it == m_byVendor.cend())
        return nullptr;
    const QString v = DownloadsStore::norm(vendor);
    const qsizetype vCount = characters(v);
    const InstalledApp* found = nullptr;
    int accepted = 0;
    for (qsizetype i : *it) {
        const QString a = DownloadsStore::norm(apps().at(i).name);
        // "Studio" stands for "Acme Studio" and for "Pro Studio", but not for "Acme Pro Studio":
        // a name may carry at most as many extra letters as the vendor has.
        const bool fits = a == n || a == v + n || (a.endsWith(n) && characters(a) - nCount <= vCount);
        if (fits) {
            found = &apps().at(i);
            ++accepted;
        }
    }
    return accepted == 1 ? found : nullptr;
}

qsizetype CacheAppIndex::characters(const QString& text)
{
    // ASCII, the common case, has one character per code unit.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace tidora
