// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "core/AppPaths.h"
#include "platform/OwnFile.h"

#include <QCryptographicHash>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kContactMs = 1000;

// The interface desktops use to bring an application forward; a Tidora opens no files or actions,
// so each call only shows the window.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(SingleInstance* owner) : QDBusAbstractAdaptor(owner), m_owner(owner) {}

public Q_SLOTS:
    void Activate(const QVariantMap&) { Q_EMIT m_owner->activationRequested(); }
    void Open(const QStringList&, const QVariantMap&) { Q_EMIT m_owner->activationRequested(); }
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&)
    {
        Q_EMIT m_owner->activationRequested();
    }

private:
    SingleInstance* m_owner;
};

QString objectPath(const QString& name)
{
    return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
}
} // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), m_dir(dataDir.isEmpty() ? AppPaths::dataDir() : dataDir)
{
}

SingleInstance::~SingleInstance()
{
    if (m_bus) {
        m_bus->unregisterObject(objectPath(m_busName));
        m_bus->unregisterService(m_busName);
    }
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const
{
    return QDir(m_dir).filePath(QStringLiteral("tidora.lock"));
}

QString SingleInstance::socketPath() const
{
    // Socket paths are short on Linux (108 bytes): a name derived from the data folder, in the
    // runtime folder when there is one.
    const QByteArray digest = QCryptographicHash::hash(QDir(m_dir).absolutePath().toUtf8(), QCryptographicHash::Sha256);
    const QString name =
        QStringLiteral("tidora-") + QString::fromLatin1(digest.toHex().left(16)) + QStringLiteral(".sock");
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = m_dir;
    return QDir(runtime).filePath(name);
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_contacted = false;
    m_cannotWrite = false;
    // A folder Tidora cannot write is the trouble whatever lies in it: what a process that ended left
    // there cannot be cleared, and no Tidora could keep its history there.
    const QByteArray dir = QFile::encodeName(m_dir);
    if (!OwnFile::makeFolder(m_dir) || ::faccessat(AT_FDCWD, dir.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        m_cannotWrite = true;
        return false;
    }
    for (int round = 0; round < 3; ++round) {
        // QLockFile reads a lock it did not make by name: a FIFO there would hold it for ever.
        OwnFile::clearWay(lockPath(), AppPaths::kMaxLockBytes);
        struct stat st {};
        if (::lstat(QFile::encodeName(lockPath()).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            break; // it could not be set aside
        auto lock = std::make_unique<QLockFile>(lockPath());
        // The lock of a process that is gone is taken over; a live one is never stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(100)) {
            // Made as the umask allows; only this user's processes have any business with it.
            ::chmod(QFile::encodeName(lockPath()).constData(), 0600);
            m_lock = std::move(lock);
            listen();
            return true;
        }
        if (lock->error() != QLockFile::LockFailedError)
            break;
        const Holder held = holder();
        if (held == Holder::live) {
            m_contacted = askRunningToActivate();
            return false;
        }
        if (held == Holder::unknown)
            break;
        // Nobody held it: it has been set aside, and the next round takes the lock.
    }
    // Only a lock held by a live Tidora means one runs; any other refusal is the folder's.
    m_cannotWrite = true;
    return false;
}

SingleInstance::Holder SingleInstance::holder() const
{
    // QLockFile keeps the lock file flock()ed for as long as it holds the lock: a file that can be
    // locked is held by no live process, whatever it says (empty, cut short, a process that ended).
    const OwnFile::Opened opened = OwnFile::open(lockPath(), AppPaths::kMaxLockBytes);
    if (opened.found != OwnFile::Found::file)
        return opened.found == OwnFile::Found::nothing ? Holder::none : Holder::unknown;
    if (::flock(opened.fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Holder::live : Holder::unknown;
    // Set aside while locked, and only while the name is still that file's: a start that meets it now
    // takes it for a live one rather than clearing a lock just taken.
    struct stat held {};
    struct stat named {};
    if (::fstat(opened.fd.get(), &held) != 0 || ::lstat(QFile::encodeName(lockPath()).constData(), &named) != 0)
        return Holder::none;
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return Holder::none;
    return OwnFile::setAside(lockPath(), "a lock no process holds") ? Holder::none : Holder::unknown;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket left at this path is from a process that ended.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath()))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(kActivate))
                    Q_EMIT activationRequested();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::publish(const QDBusConnection& bus, const QString& name)
{
    if (m_bus || !m_lock || !bus.isConnected() || name.isEmpty())
        return false;
    auto connection = std::make_unique<QDBusConnection>(bus);
    // Never queued: a Tidora on another home keeps the name, and this one waits for nothing.
    const auto reply = connection->interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                                QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return false;
    new ApplicationAdaptor(this);
    if (!connection->registerObject(objectPath(name), this)) {
        connection->unregisterService(name);
        return false;
    }
    m_bus = std::move(connection);
    m_busName = name;
    return true;
}

bool SingleInstance::askRunningToActivate()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kContactMs))
        return false;
    socket.write(kActivate);
    return socket.waitForBytesWritten(kContactMs);
}

} // namespace tidora

#include "SingleInstance.moc"
