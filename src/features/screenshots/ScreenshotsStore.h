#pragma once

#include "features/CategoryStore.h"
#include "features/screenshots/Shot.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace tidora {

/// The screenshots and screen recordings found, newest first, for the screenshot pane, the sidebar
/// badge and the review. Main thread; the scan runs on the background pool.
class ScreenshotsStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the screenshots; runs on the background pool.
    using Scanner = std::function<QList<Shot>()>;

    explicit ScreenshotsStore(QObject* parent = nullptr);

    const QList<Shot>& shots() const { return m_shots; }
    void setShots(const QList<Shot>& shots);

    /// Scans, publishes `shots` and sets `scanned`. Never fails.
    QCoro::Task<> scan();
    /// Drops every screenshot whose path, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void shotsChanged();

private:
    QList<Shot> m_shots;
    Scanner m_scanner;
};

} // namespace tidora
