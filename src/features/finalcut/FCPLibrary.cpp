// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPLibrary.h"

#include "features/finalcut/FCPScan.h"

namespace tidora {

QString FCPLibrary::name() const
{
    return FCPScan::stem(url.section(QLatin1Char('/'), -1));
}

} // namespace tidora
