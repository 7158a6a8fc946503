// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/UpdateSource.h"

namespace tidora {

UpdateSource::~UpdateSource() = default;

} // namespace tidora
