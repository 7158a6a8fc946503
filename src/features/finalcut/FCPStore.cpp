#include "features/finalcut/FCPStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

FCPStore::FCPStore(QObject* parent) : CategoryStore(parent), m_scanner([] { return QList<FCPLibrary>{}; }) {}

void FCPStore::setLibraries(const QList<FCPLibrary>& libraries)
{
    if (m_libraries == libraries)
        return;
    m_libraries = libraries;
    Q_EMIT librariesChanged();
}

void FCPStore::setEnabled(const QSet<FCPKind>& kinds)
{
    if (m_enabled == kinds)
        return;
    m_enabled = kinds;
    Q_EMIT enabledChanged();
}

void FCPStore::setFoundCount(int count)
{
    if (m_foundCount == count)
        return;
    m_foundCount = count;
    Q_EMIT foundCountChanged(count);
}

qint64 FCPStore::cleanableTotal() const
{
    qint64 sum = 0;
    for (const FCPLibrary& library : m_libraries)
        sum += library.total({FCPKind::render, FCPKind::analysis});
    return sum;
}

QCoro::Task<> FCPStore::scan()
{
    const quint64 generation = beginScan();
    const QList<FCPLibrary> found = co_await Background::run(m_scanner);
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setLibraries(found);
    setFoundCount(int(found.size()));
    endScan();
}

void FCPStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
