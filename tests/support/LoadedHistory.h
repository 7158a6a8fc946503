// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Spin.h"
#include "core/HistoryStore.h"

namespace tidora::test {

/// Waits until `store` has read its file, which it does off the main thread, and hands it back.
inline HistoryStore& loaded(HistoryStore& store)
{
    spinUntil([&store] { return store.isLoaded(); });
    return store;
}

} // namespace tidora::test
