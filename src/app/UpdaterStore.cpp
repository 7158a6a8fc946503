// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdaterStore.h"

#include "app/UpdateDialogs.h"
#include "app/UpdateTarget.h"
#include "core/AppInfo.h"
#include "core/Background.h"

#include <QCoreApplication>
#include <QTimer>

namespace tidora {

// A distribution's build (TIDORA_UPDATE_CHECK=OFF) leaves every new version to its packages.
#ifndef TIDORA_UPDATE_CHECK
#define TIDORA_UPDATE_CHECK 1
#endif

namespace {
// Connects the update engine to the rest of the program. The engine reports through the
// `didFind...`, `willInstall...` and `shouldPostpone...` callbacks, which store a version, a ready
// flag and an install action; signals then tell the interface. Presses on the pill and settings
// changes go the other way, to the engine. The hooks supply the count of running cleanings and the
// history flush, so that an install started here waits for the first and follows the second.
UpdateEngine::Options bundleOptionsWithDialogs()
{
    UpdateEngine::Options options = UpdateEngine::optionsFromBundle(AppInfo::main());
    options.ownership = TIDORA_UPDATE_CHECK ? UpdateEngine::Ownership::unknown : UpdateEngine::Ownership::system;
    UpdateDialogs::attach(options);
    return options;
}
} // namespace

UpdaterStore::UpdaterStore(Hooks hooks, QObject* parent)
    : UpdaterStore(std::move(hooks), bundleOptionsWithDialogs(), parent)
{
}

UpdaterStore::UpdaterStore(Hooks hooks, UpdateEngine::Options options, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
    // Both values are read before `options` is moved into the engine. The lookup is needed just
    // when ownership is still unknown; a build with the check switched off arrives here as
    // `system`.
    const bool ask = options.ownership == UpdateEngine::Ownership::unknown;
    const QString program = options.installTarget;
    m_controller = new UpdateEngine(std::move(options), this, this);
    m_controller->startUpdater(!underTestHarness());
    connect(m_controller, &UpdateEngine::automaticallyDownloadsUpdatesChanged, this,
            &UpdaterStore::installsAutomaticallyChanged);
    connect(m_controller, &UpdateEngine::ownershipChanged, this, &UpdaterStore::updatesBySystemChanged);
    if (ask) {
        // The lookup may run an external tool and block, so it goes to the background. The task
        // captures a copy of the path and nothing of this object.
        Background::run([program] {
            return UpdateTarget::ownership(program);
        }).then(this, [this](UpdateEngine::Ownership ownership) { m_controller->setOwnership(ownership); });
    }
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_controller,
                &UpdateEngine::applicationWillQuit);
    }
}

UpdaterStore::~UpdaterStore()
{
    // The engine calls back into this object; it must go while this object is still whole.
    delete m_controller;
}

// Being set is enough, even to an empty value.
bool UpdaterStore::underTestHarness()
{
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath") || qEnvironmentVariableIsSet("TIDORA_UNDER_TEST");
}

QString UpdaterStore::version()
{
    return versionText(AppInfo::main());
}

// Version "1.2" with build "34" gives "1.2 (34)"; a missing entry shows as "?".
QString UpdaterStore::versionText(const AppInfo& bundle)
{
    const QString unknown = QStringLiteral("?");
    return bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(unknown) + QStringLiteral(" (") +
           bundle.string(QStringLiteral("CFBundleVersion")).value_or(unknown) + QStringLiteral(")");
}

// False while the ownership is still unknown, so the answer can change once the lookup ends.
bool UpdaterStore::updatesBySystem() const
{
    return m_controller->ownership() == UpdateEngine::Ownership::system;
}

bool UpdaterStore::installsAutomatically() const
{
    return m_controller->automaticallyDownloadsUpdates();
}

void UpdaterStore::setInstallsAutomatically(bool on)
{
    m_controller->setAutomaticallyDownloadsUpdates(on);
}

// Without a hook, nothing counts as being cleaned.
qint64 UpdaterStore::cleaning() const
{
    return m_hooks.cleaningCount ? m_hooks.cleaningCount() : 0;
}

void UpdaterStore::flush() const
{
    if (m_hooks.flushHistory)
        m_hooks.flushHistory();
}

// Installs at once if an update is ready and no cleaning runs, with the history flushed
// beforehand. In the other cases, including a ready update during a cleaning, it asks the engine
// to check.
void UpdaterStore::pillTapped()
{
    if (m_installNow && cleaning() == 0) {
        flush();
        // Copy first: installing may report back and replace the action while it runs.
        const auto install = m_installNow;
        install();
        return;
    }
    m_controller->checkForUpdates();
}

void UpdaterStore::didFindValidUpdate(const AppcastItem& item)
{
    setAvailableVersion(item.displayVersion);
}

void UpdaterStore::didNotFindUpdate()
{
    setAvailableVersion(std::nullopt);
    setReadyToInstall(false);
    // Dropping the action makes the next press check again instead of installing an update that is
    // no longer offered.
    m_installNow = nullptr;
}

bool UpdaterStore::willInstallUpdateOnQuit(const AppcastItem& item, std::function<void()> installNow)
{
    setAvailableVersion(item.displayVersion);
    setReadyToInstall(true);
    // Kept until a later call replaces it or `didNotFindUpdate` clears it.
    m_installNow = std::move(installNow);
    return true;
}

// Returns false at once when nothing is being cleaned, and `resume` is then not called from here.
// Otherwise it returns true and a timer calls `resume` after the count has dropped to 0.
bool UpdaterStore::shouldPostponeRelaunch(const AppcastItem&, std::function<void()> resume)
{
    if (cleaning() < 1)
        return false;
    // As a child of the store the timer dies with it, and a pending `resume` is then dropped.
    auto* poll = new QTimer(this);
    poll->setInterval(kRelaunchPollMs);
    connect(poll, &QTimer::timeout, this, [this, poll, resume = std::move(resume)] {
        if (cleaning() > 0)
            return;
        poll->stop();
        // The lambda runs inside the timer's own signal and holds `resume`, so the timer is
        // deleted later, not on the spot.
        poll->deleteLater();
        flush();
        resume();
    });
    poll->start();
    return true;
}

void UpdaterStore::setAvailableVersion(const std::optional<QString>& version)
{
    if (version == m_availableVersion)
        return;
    // Stored before the signal, because the slots read the new value back through the getter.
    m_availableVersion = version;
    Q_EMIT availableVersionChanged();
}

void UpdaterStore::setReadyToInstall(bool ready)
{
    if (ready == m_readyToInstall)
        return;
    m_readyToInstall = ready;
    Q_EMIT readyToInstallChanged();
}

} // namespace tidora
