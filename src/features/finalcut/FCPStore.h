#pragma once

#include "features/CategoryStore.h"
#include "features/finalcut/FCPLibrary.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// The Final Cut Pro libraries with cache media, for the Final Cut pane, the overview, the sidebar
/// and the review. It has no removal by path: after a clean-up it is marked as not scanned. Main
/// thread; the scan runs on the background pool.
class FCPStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds and measures the libraries; runs on the background pool.
    using Scanner = std::function<QList<FCPLibrary>()>;

    explicit FCPStore(QObject* parent = nullptr);

    const QList<FCPLibrary>& libraries() const { return m_libraries; }
    void setLibraries(const QList<FCPLibrary>& libraries);
    /// The kinds the user wants cleaned; render and analysis at start.
    const QSet<FCPKind>& enabled() const { return m_enabled; }
    void setEnabled(const QSet<FCPKind>& kinds);
    /// Libraries the last scan found, including those with nothing to clean.
    int foundCount() const { return m_foundCount; }
    void setFoundCount(int count);
    /// Render and analysis bytes over every library, whatever is enabled or selected.
    qint64 cleanableTotal() const;

    /// Finds and measures the libraries, publishes them and sets `scanned`. Never fails.
    QCoro::Task<> scan();

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void librariesChanged();
    void enabledChanged();
    void foundCountChanged(int count);

private:
    QList<FCPLibrary> m_libraries;
    QSet<FCPKind> m_enabled{FCPKind::render, FCPKind::analysis};
    int m_foundCount = 0;
    Scanner m_scanner;
};

} // namespace tidora
