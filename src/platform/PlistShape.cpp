// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlistShape.h"

#include "platform/PlistShapeParts.h"

#include <algorithm>

namespace tidora::PlistShape {

// Chooses the binary or XML reader by the first bytes and runs it under a size-based budget and a
// step allowance.
qint64 budget(qint64 size)
{
    return 16LL * 1024 * 1024 + 2 * std::max<qint64>(size, 0);
}

std::optional<Shape> measure(const QByteArray& data, Work* work)
{
    Work own(data.size());
    // A caller's Work keeps what was already spent, so successive readers draw on one allowance.
    Work& steps = work ? *work : own;
    // The parser's own test for the binary form.
    if (data.startsWith("bplist00"))
        return detail::measureBinary(data, budget(data.size()), steps);
    return detail::measureXml(data, budget(data.size()), steps);
}

bool allowed(const QByteArray& data)
{
    return measure(data).has_value();
}

} // namespace tidora::PlistShape
