#include "features/settings/UpdateSource.h"

namespace tidora {

UpdateSource::~UpdateSource() = default;

} // namespace tidora
