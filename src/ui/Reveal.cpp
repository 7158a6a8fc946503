// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Reveal.h"

#include "ui/DesktopOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tidora::Reveal {

namespace {

constexpr int kAnswerMs = 3000;

void openHolder(const QString& path)
{
    DesktopOpen::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void show(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openHolder(clean);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(clean).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous, so a slow or missing file manager never stalls the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [clean](QDBusPendingCallWatcher* w) {
        if (QDBusPendingReply<>(*w).isError())
            openHolder(clean);
        w->deleteLater();
    });
}

} // namespace tidora::Reveal
