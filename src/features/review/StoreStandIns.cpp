// Members of the category stores that the review reads and that those stores' own files do not
// define yet. Each definition here goes as soon as its store brings its own.

#include "features/addons/AddonStore.h"

namespace tidora {

QCoro::Task<> AddonStore::scan(QList<InstalledApp>)
{
    beginScan();
    endScan();
    co_return;
}

} // namespace tidora
