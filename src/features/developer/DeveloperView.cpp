// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/DeveloperView.h"

#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/developer/CatalogStore.h"

namespace tidora {

DeveloperView::DeveloperView(AppModel& model, QWidget* parent)
    : CatalogView(model, model.dev(), config(), parent)
{
}

CatalogConfig DeveloperView::config()
{
    CatalogConfig c;
    c.title = L("개발자 캐시");
    c.subtitle = L("Xcode, Homebrew, npm 같은 개발 도구가 쌓아 둔 파일이에요");
    c.symbol = QStringLiteral("chevron.left.forwardslash.chevron.right");
    c.emptyTitle = L("정리할 개발자 캐시가 없어요");
    c.historyTitle = Lt("개발자 캐시 정리");
    // No single application to name: the warning names the ones it finds running.
    c.appName = QString();
    return c;
}

} // namespace tidora
