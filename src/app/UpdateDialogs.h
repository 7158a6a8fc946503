#pragma once

#include "app/UpdateEngine.h"

namespace tidora {

/// The update engine's few questions and answers as window-modal message boxes over the active
/// window. Main thread; each box deletes itself when closed.
namespace UpdateDialogs {

/// Sets `options.confirm` and `options.inform` to message boxes.
void attach(UpdateEngine::Options& options);

} // namespace UpdateDialogs
} // namespace tidora
