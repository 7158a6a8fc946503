#pragma once

#include "features/developer/CatalogItem.h"

#include <QList>

namespace tidora {

/// The catalogue of developer-tool caches. Stateless; any thread.
namespace DevCatalog {
/// The catalogue entries, unmeasured.
QList<CatalogItem> items();
} // namespace DevCatalog

} // namespace tidora
