// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateEngine.h"
#include "app/UpdateEngineDelegate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tidora {

class AppInfo;

/// What the window knows about software updates: whether a newer version exists, whether it is
/// downloaded and waiting, and the action that installs it at once. Owns the update engine
/// (`controller`) and answers its callbacks; keeps an installation and its relaunch from cutting
/// into a running clean-up. Main thread; lives as long as the window content (the process).
class UpdaterStore : public QObject, public UpdateEngineDelegate {
    Q_OBJECT
public:
    /// What the store needs from the rest of the application; the defaults suit a start without a
    /// model (nothing is running, no history to write).
    struct Hooks {
        /// Clean-ups, restores and collections in progress (the model's cleaningCount).
        std::function<qint64()> cleaningCount;
        /// Returns once every queued history write is on disk.
        std::function<void()> flushHistory;
    };

    /// The engine as the bundle configures it, with dialogs for the checks a person starts. A build
    /// without its own update check leaves updates to the system from the start.
    explicit UpdaterStore(Hooks hooks = {}, QObject* parent = nullptr);
    /// With the options' ownership unknown, the store finds out on the background pool whether the
    /// program may be replaced (`UpdateTarget`); the engine's checks wait for the answer.
    UpdaterStore(Hooks hooks, UpdateEngine::Options options, QObject* parent = nullptr);
    ~UpdaterStore() override;

    UpdateEngine* controller() const { return m_controller; }

    std::optional<QString> availableVersion() const { return m_availableVersion; }
    bool readyToInstall() const { return m_readyToInstall; }
    /// New versions come with the system's packages: the program is a package's or not the user's
    /// to replace, or this build has no update check of its own.
    bool updatesBySystem() const;
    /// The engine's automatic-download flag, not a copy.
    bool installsAutomatically() const;
    void setInstallsAutomatically(bool on);

    /// Installs the waiting update when nothing is being cleaned; otherwise starts a check.
    void pillTapped();

    /// "1.4 (27)": the bundle's short version and build number, "?" for either when missing.
    static QString version();
    static QString versionText(const AppInfo& bundle);
    /// True under a test runner ("XCTestConfigurationFilePath" or "TIDORA_UNDER_TEST" set): the
    /// schedule then stays off.
    static bool underTestHarness();

    // UpdateEngineDelegate
    std::optional<QString> feedUrlString() override { return std::nullopt; }
    void didFindValidUpdate(const AppcastItem& item) override;
    void didNotFindUpdate() override;
    bool willInstallUpdateOnQuit(const AppcastItem& item, std::function<void()> installNow) override;
    bool shouldPostponeRelaunch(const AppcastItem& item, std::function<void()> resume) override;

    static constexpr int kRelaunchPollMs = 300;

Q_SIGNALS:
    void availableVersionChanged();
    void readyToInstallChanged();
    void installsAutomaticallyChanged(bool on);
    void updatesBySystemChanged();

private:
    void setAvailableVersion(const std::optional<QString>& version);
    void setReadyToInstall(bool ready);
    qint64 cleaning() const;
    void flush() const;

    Hooks m_hooks;
    UpdateEngine* m_controller = nullptr;
    std::optional<QString> m_availableVersion;
    bool m_readyToInstall = false;
    std::function<void()> m_installNow;
};

} // namespace tidora
