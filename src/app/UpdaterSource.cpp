// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdaterSource.h"

#include "app/UpdaterStore.h"

namespace tidora {

// Adapts the updater store to the interface of the settings pane. It keeps no copy of any value:
// reads and writes go straight to the store or its engine, and their change signals are merged
// into the single `changed`, after which a listener has to read the values again.
UpdaterSource::UpdaterSource(UpdaterStore& store, QObject* parent) : UpdateSource(parent), m_store(store)
{
    connect(&store, &UpdaterStore::installsAutomaticallyChanged, this, &UpdateSource::changed);
    connect(&store, &UpdaterStore::availableVersionChanged, this, &UpdateSource::changed);
    connect(&store, &UpdaterStore::readyToInstallChanged, this, &UpdateSource::changed);
    connect(&store, &UpdaterStore::updatesBySystemChanged, this, &UpdateSource::changed);
    // A finished check moves the date of the last one.
    if (UpdateEngine* engine = store.controller())
        connect(engine, &UpdateEngine::stateChanged, this, &UpdateSource::changed);
}

QString UpdaterSource::version() const
{
    return UpdaterStore::version();
}

// Empty when the store has no engine or the engine reports no date.
std::optional<QDateTime> UpdaterSource::lastCheck() const
{
    return m_store.controller() ? m_store.controller()->lastUpdateCheckDate() : std::nullopt;
}

bool UpdaterSource::installsAutomatically() const
{
    return m_store.installsAutomatically();
}

void UpdaterSource::setInstallsAutomatically(bool on)
{
    m_store.setInstallsAutomatically(on);
}

bool UpdaterSource::updatesBySystem() const
{
    return m_store.updatesBySystem();
}

// Does nothing when the store has no engine.
void UpdaterSource::checkForUpdates()
{
    if (m_store.controller())
        m_store.controller()->checkForUpdates();
}

} // namespace tidora
