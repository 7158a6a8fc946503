// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Pane.h"

#include "core/Localization.h"

namespace tidora::Panes {

namespace {
// Describes the sidebar panes in one constant table that the lookup functions read. Going from a
// pane to its row is plain indexing by enum value, while going from a stored name back to a pane
// is a search. Titles are held as Korean keys and translated on request.
struct PaneInfo {
    Pane pane;
    const char* raw;
    const char* title;
    const char* symbol;
};

// Rows must follow the order of the enum, because info() uses the enum value as index: settings is
// 12 and has to be the last of 13 rows.
constexpr PaneInfo kPanes[] = {
    {Pane::overview, "overview", "내 Mac", "house"},
    {Pane::review, "review", "검토", "magnifyingglass"},
    {Pane::apps, "apps", "앱", "square.grid.2x2"},
    {Pane::caches, "caches", "캐시", "shippingbox"},
    {Pane::downloads, "downloads", "다운로드", "arrow.down.circle"},
    {Pane::screenshots, "screenshots", "스크린샷", "camera.viewfinder"},
    {Pane::largeFiles, "largeFiles", "큰 파일", "doc.text.magnifyingglass"},
    {Pane::finalCut, "finalCut", "Final Cut Pro", "film.stack"},
    {Pane::videoAddons, "videoAddons", "영상 템플릿·플러그인", "puzzlepiece.extension"},
    {Pane::backups, "backups", "iPhone 백업", "iphone"},
    {Pane::history, "history", "정리 이력", "clock.arrow.circlepath"},
    {Pane::developer, "developer", "개발자 캐시", "chevron.left.forwardslash.chevron.right"},
    {Pane::settings, "settings", "설정", "slider.horizontal.3"},
};

const PaneInfo& info(Pane pane)
{
    return kPanes[static_cast<int>(pane)];
}
} // namespace

const std::array<Pane, 13>& all()
{
    static const std::array<Pane, 13> panes = [] {
        std::array<Pane, 13> a{};
        // The array's size bounds this loop, so the 13 has to change together with the table.
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = kPanes[i].pane;
        return a;
    }();
    return panes;
}

QString rawValue(Pane pane)
{
    return QString::fromLatin1(info(pane).raw);
}

std::optional<Pane> fromRaw(const QString& raw)
{
    // The comparison is exact and case-sensitive; an unknown name gives no pane.
    for (const auto& p : kPanes)
        if (raw == QLatin1String(p.raw))
            return p.pane;
    return std::nullopt;
}

QString title(Pane pane)
{
    if (pane == Pane::finalCut)
        return QStringLiteral("Final Cut Pro");
    return L(QString::fromUtf8(info(pane).title));
}

QString symbol(Pane pane)
{
    return QString::fromLatin1(info(pane).symbol);
}

} // namespace tidora::Panes
