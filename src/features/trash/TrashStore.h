#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

namespace tidora {

/// The measured Trash folders, for the overview's Trash card, the empty-Trash sheet and the history
/// pane. Main thread; created without disk work or timer, owned by the application model.
class TrashStore : public QObject {
    Q_OBJECT

public:
    explicit TrashStore(QObject* parent = nullptr);

    /// True once the first measurement has completed; never returns to false.
    bool loaded() const { return m_loaded; }
    /// A measurement is in progress.
    bool running() const { return m_running; }
    /// Until this moment a fall of the Trash size is not reported as an emptied Trash (a restore
    /// moving files out would look like one). Starts in the distant past.
    QDateTime ignoreDropsUntil() const { return m_ignoreDropsUntil; }
    void setIgnoreDropsUntil(const QDateTime& until);

    /// Measures the Trash folders on the background pool and publishes the figures; returns at once
    /// while a refresh is already running. Never fails.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void loadedChanged(bool loaded);
    void runningChanged(bool running);

private:
    void setLoaded(bool loaded);
    void setRunning(bool running);

    bool m_loaded = false;
    bool m_running = false;
    QDateTime m_ignoreDropsUntil;
};

} // namespace tidora
