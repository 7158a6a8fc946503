// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

namespace tidora {

/// What the settings pane shows of the software update and may ask of it. The application hands in
/// an adapter of its update store; the pane never sees the updater itself. Main thread.
class UpdateSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdateSource() override;

    /// "1.4 (27)": short version and build number.
    virtual QString version() const = 0;
    /// When the feed was last checked, if ever.
    virtual std::optional<QDateTime> lastCheck() const = 0;
    /// Whether updates are downloaded and installed on quit without asking.
    virtual bool installsAutomatically() const = 0;
    virtual void setInstallsAutomatically(bool on) = 0;
    /// A check started by the user, with its own dialogs.
    virtual void checkForUpdates() = 0;
    /// New versions come with the system's packages, not from Tidora: nothing to check or install here.
    virtual bool updatesBySystem() const = 0;

Q_SIGNALS:
    /// Something shown above changed.
    void changed();
};

} // namespace tidora
