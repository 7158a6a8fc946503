// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QDBusConnection;
class QLocalServer;

namespace tidora {

/// One Tidora per user at a time, so two processes never write one history: a lock file in
/// Tidora's data folder, and a local socket on which a later start asks the running one to come
/// forward. Main thread.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    /// `dataDir` empty: Tidora's data folder.
    explicit SingleInstance(const QString& dataDir = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Takes the lock. False when a live Tidora holds it, which is then asked to come forward
    /// (`contacted()` says whether it could be reached); or when the data folder cannot take a lock
    /// at all (`cannotWrite()`): it cannot be made or written, as when it belongs to someone else or
    /// lies on a read-only volume, whatever lies in it. In a folder that can, whatever else stands in
    /// the lock file's place is set aside (OwnFile): a link, FIFO, device or folder without being
    /// opened, another user's file, and a lock no live process holds (empty, garbage, or naming a
    /// process that ended).
    bool acquire();
    bool contacted() const { return m_contacted; }
    /// Set by a failed `acquire` that was no other Tidora's doing; nobody was contacted then.
    bool cannotWrite() const { return m_cannotWrite; }
    QString dataDir() const { return m_dir; }
    /// While the lock is held, also owns `name` on `bus` and answers org.freedesktop.Application
    /// there (every call comes forward), so the desktop reaches Tidora by its desktop entry's id.
    /// False without a bus or when another Tidora, on another home, has the name: the lock alone
    /// decides who runs, and the name is only a way in.
    bool publish(const QDBusConnection& bus, const QString& name);
    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    /// A later start asked this instance to show its window.
    void activationRequested();

private:
    /// Who holds the lock file that QLockFile refused to take over.
    enum class Holder {
        live,   ///< a live process: a Tidora runs
        none,   ///< nobody: the file has been set aside (or is gone)
        unknown ///< cannot be told, or the file could not be set aside
    };
    Holder holder() const;
    void listen();
    bool askRunningToActivate();

    QString m_dir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_contacted = false;
    bool m_cannotWrite = false;
    std::unique_ptr<QDBusConnection> m_bus;
    QString m_busName;
};

} // namespace tidora
