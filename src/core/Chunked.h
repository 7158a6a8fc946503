// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <algorithm>

namespace tidora {

/// `list` cut into consecutive pieces of `size` (the last may be shorter), in order. A size below 1
/// counts as 1; an empty list gives no pieces.
template <typename T>
QList<QList<T>> chunked(const QList<T>& list, qsizetype size)
{
    size = std::max<qsizetype>(size, 1);
    QList<QList<T>> chunks;
    chunks.reserve((list.size() + size - 1) / size);
    for (qsizetype at = 0; at < list.size(); at += size)
        chunks << list.mid(at, std::min(size, list.size() - at));
    return chunks;
}

} // namespace tidora
