#include "features/developer/DevCatalog.h"

namespace tidora::DevCatalog {

QList<CatalogItem> items()
{
    // The entries arrive with the developer-cache pane; until then the catalogue is empty.
    return {};
}

} // namespace tidora::DevCatalog
