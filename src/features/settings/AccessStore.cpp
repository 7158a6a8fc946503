// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessStore.h"

#include "core/Permissions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

namespace tidora {

AccessStore::AccessStore(Probe probe, QObject* parent)
    : QObject(parent)
    , m_probe(probe ? std::move(probe) : Probe([] { return Permissions::hasFullDiskAccess(); }))
{
    m_granted = m_probe();
    // A permission changed elsewhere is noticed when the user comes back. Without a GUI application
    // (command-line tools, core tests) there is no activation to follow.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                return;
            // After the notification has been delivered, never in the middle of it.
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
    }
}

void AccessStore::setProbe(Probe probe)
{
    if (probe)
        m_probe = std::move(probe);
}

void AccessStore::setShowGuide(bool show)
{
    if (m_showGuide == show)
        return;
    m_showGuide = show;
    Q_EMIT showGuideChanged(show);
}

bool AccessStore::refresh()
{
    const bool now = m_probe();
    const bool gained = now && !m_granted;
    if (now != m_granted) {
        m_granted = now;
        Q_EMIT grantedChanged(now);
    }
    return gained;
}

bool AccessStore::startRelauncher(const QString& executable, qint64 pid)
{
    // $1 is the program, $2 the process to outlive; neither is ever part of the command text.
    static const QString script = QStringLiteral(
        "while kill -0 \"$2\" 2>/dev/null; do sleep 0.2; done; exec \"$1\"");
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), script, QStringLiteral("tidora-relaunch"), executable,
                                    QString::number(pid)});
}

void AccessStore::relaunch()
{
    startRelauncher(QCoreApplication::applicationFilePath(), QCoreApplication::applicationPid());
    // Through the ordinary quit path, so a running clean-up still defers it.
    QCoreApplication::quit();
}

} // namespace tidora
