#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/downloads/DLItem.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace tidora {

/// The classified entries of the Downloads folder, for the Downloads pane, the overview and the
/// review. Main thread; the scan runs on the background pool.
class DownloadsStore : public CategoryStore {
    Q_OBJECT

public:
    /// Classifies the Downloads folder; runs on the background pool.
    using Scanner = std::function<QList<DLItem>(const QList<InstalledApp>&)>;

    explicit DownloadsStore(QObject* parent = nullptr);

    const QList<DLItem>& items() const { return m_items; }
    void setItems(const QList<DLItem>& items);
    /// The safe items, in list order.
    QList<DLItem> safe() const;

    /// Scans, publishes `items` and sets `scanned`. Never fails.
    QCoro::Task<> scan(QList<InstalledApp> apps);
    /// Drops every item whose path, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

    /// `text` lowercased with everything but letters (of any script, with their combining marks)
    /// removed: "Visual Studio Code 2" gives "visualstudiocode". Pure; any thread.
    static QString norm(const QString& text);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<DLItem> m_items;
    Scanner m_scanner;
};

} // namespace tidora
