// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateEngine.h"

namespace tidora {

/// The update engine's few questions and answers as window-modal message sheets over the active
/// window, in the application's own look. Main thread; each sheet deletes itself when closed.
namespace UpdateDialogs {

/// Sets `options.confirm` and `options.inform` to message sheets.
void attach(UpdateEngine::Options& options);

} // namespace UpdateDialogs
} // namespace tidora
