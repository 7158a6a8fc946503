// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/MediaAddon.h"

#include "core/Localization.h"

#include <algorithm>

namespace tidora {

// Turns an add-on's stored facts into display labels: where it lives, and which distinct kinds a
// maker's items cover.
QString MediaAddon::locationLabel() const
{
    // Tested first, so an application's extension gets this label even with `system` set.
    if (appURL)
        return L("앱 안에 들어 있어요");
    return system ? L("모든 사용자") : L("내 계정");
}

QStringList AddonVendor::kinds() const
{
    QStringList labels;
    for (const MediaAddon& item : items)
        if (const QString label = item.kind.label(); !labels.contains(label))
            labels << label;
    std::sort(labels.begin(), labels.end());
    return labels;
}

} // namespace tidora
