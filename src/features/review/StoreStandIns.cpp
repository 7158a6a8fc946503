// Members of the category stores that the review reads and that those stores' own files do not
// define yet. Each definition here goes as soon as its store brings its own.

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "features/addons/AddonStore.h"
#include "features/extras/DuplicateSet.h"
#include "features/extras/ExtraStore.h"
#include "features/leftovers/Orphan.h"
#include "features/leftovers/OrphanStore.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tidora {

bool DuplicateSet::extrasOnlyInDownloads() const
{
    const QString downloads = AppPaths::home() + QStringLiteral("/Downloads/");
    return std::all_of(extras.cbegin(), extras.cend(),
                       [&downloads](const QString& copy) { return copy.startsWith(downloads); });
}

qint64 ExtraStore::duplicatesTotal() const
{
    qint64 sum = 0;
    for (const DuplicateSet& set : m_duplicates)
        sum += set.size * set.extras.size();
    return sum;
}

QCoro::Task<> ExtraStore::scan()
{
    beginScan();
    endScan();
    co_return;
}

QString Orphan::label(const QString& path)
{
    static const std::array<std::pair<const char*, const char*>, 10> rules{{
        {"/Application Support/", "앱 지원 파일"},
        {"/Caches/", "캐시"},
        {"/Preferences/", "환경설정"},
        {"/Group Containers/", "공유 보관함"},
        {"/Containers/", "데이터 보관함"},
        {"/Saved Application State/", "창 상태"},
        {"/HTTPStorages/", "웹 데이터"},
        {"/WebKit/", "웹 데이터"},
        {"/Logs/", "로그"},
        {"/LaunchAgents/", "자동 실행 설정"},
    }};
    for (const auto& [part, label] : rules)
        if (path.contains(QLatin1String(part)))
            return L(label);
    return L("기타");
}

qint64 OrphanStore::total() const
{
    qint64 sum = 0;
    for (const Orphan& orphan : m_items)
        for (const CleanTarget& file : orphan.files)
            sum += file.size;
    return sum;
}

QCoro::Task<> OrphanStore::scan(QList<InstalledApp>)
{
    beginScan();
    endScan();
    co_return;
}

QCoro::Task<> AddonStore::scan(QList<InstalledApp>)
{
    beginScan();
    endScan();
    co_return;
}

} // namespace tidora
