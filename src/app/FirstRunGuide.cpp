// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FirstRunGuide.h"

#include "core/AppPaths.h"
#include "features/settings/AccessStore.h"

#include <QPointer>
#include <QTimer>

namespace tidora::FirstRunGuide {

namespace {
const QString kGuideShown = QStringLiteral("fullAccessGuideShown");
}

void apply(AccessStore& access, QObject* context, int delayMs)
{
    access.refresh();
    if (access.granted())
        return;
    {
        auto defaults = AppPaths::defaults();
        if (defaults->value(kGuideShown, false).toBool())
            return;
        // Set before the guide opens, so a crash or a quit meanwhile never brings it back.
        defaults->setValue(kGuideShown, true);
        defaults->sync();
    }
    QTimer::singleShot(delayMs, context, [store = QPointer<AccessStore>(&access)] {
        if (store)
            store->setShowGuide(true);
    });
}

} // namespace tidora::FirstRunGuide
