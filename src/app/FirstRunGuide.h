// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

namespace tidora {

class AccessStore;

/// Opens the full-disk-access guide by itself once in Tidora's life: on the first appearance of the
/// window without access. Main thread.
namespace FirstRunGuide {

inline constexpr int kDelayMs = 800;

/// Probes access again; without it, and unless "fullAccessGuideShown" is already set, sets that
/// default at once and shows the guide `delayMs` later (without looking at access again). Nothing
/// happens when `context` is gone by then. With access the default is left untouched.
void apply(AccessStore& access, QObject* context, int delayMs = kDelayMs);

} // namespace FirstRunGuide
} // namespace tidora
