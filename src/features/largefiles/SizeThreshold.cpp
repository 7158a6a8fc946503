// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/SizeThreshold.h"

#include "core/Localization.h"

namespace tidora::SizeThresholds {

std::optional<SizeThreshold> fromRaw(qint64 bytes)
{
    for (SizeThreshold t : allCases)
        if (raw(t) == bytes)
            return t;
    return std::nullopt;
}

QString label(SizeThreshold t)
{
    switch (t) {
    case SizeThreshold::half:
        return L("500MB 이상");
    case SizeThreshold::one:
        return L("1GB 이상");
    case SizeThreshold::five:
        return L("5GB 이상");
    }
    return {};
}

} // namespace tidora::SizeThresholds
