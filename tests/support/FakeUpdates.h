// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/UpdateSource.h"

namespace tidora::test {

/// An update source the test fills in; counts the checks asked for.
class FakeUpdates : public UpdateSource {
public:
    QString version() const override { return versionText; }
    std::optional<QDateTime> lastCheck() const override { return last; }
    bool installsAutomatically() const override { return automatic; }
    // Setting the value it already has emits nothing, so a listener that writes the setting back
    // from changed() does not loop. The new value is stored before the signal, so listeners read
    // the current one.
    void setInstallsAutomatically(bool on) override
    {
        if (on == automatic)
            return;
        automatic = on;
        Q_EMIT changed();
    }
    // Counts only: last stays as it was and changed() is not emitted.
    void checkForUpdates() override { ++checks; }
    bool updatesBySystem() const override { return bySystem; }

    QString versionText = QStringLiteral("1.4 (27)");
    std::optional<QDateTime> last;
    bool automatic = true;
    bool bySystem = false;
    int checks = 0;
};

} // namespace tidora::test
