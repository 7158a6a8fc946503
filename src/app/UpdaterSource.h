// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/UpdateSource.h"

namespace tidora {

class UpdaterStore;

/// The update store as the settings pane sees it. Main thread; must not outlive the store.
class UpdaterSource : public UpdateSource {
    Q_OBJECT
public:
    explicit UpdaterSource(UpdaterStore& store, QObject* parent = nullptr);

    QString version() const override;
    std::optional<QDateTime> lastCheck() const override;
    bool installsAutomatically() const override;
    void setInstallsAutomatically(bool on) override;
    void checkForUpdates() override;
    bool updatesBySystem() const override;

private:
    UpdaterStore& m_store;
};

} // namespace tidora
