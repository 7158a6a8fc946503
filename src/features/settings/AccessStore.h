// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tidora {

/// Whether Tidora can read the folders other applications keep private, and whether the guide
/// that explains granting it is to be shown. Probes at creation, each time the application becomes
/// active, and on demand. Main thread; owned by the application model.
class AccessStore : public QObject {
    Q_OBJECT

public:
    using Probe = std::function<bool()>;

    /// Probes at once with `probe` (the real permission probe unless a test hands in another).
    explicit AccessStore(Probe probe = {}, QObject* parent = nullptr);
    /// Replaces the probe (tests, sample screens); the next refresh asks the new one.
    void setProbe(Probe probe);

    bool granted() const { return m_granted; }
    /// Set by the access card, the first-run rule and the settings pane; cleared when the guide closes.
    bool showGuide() const { return m_showGuide; }
    void setShowGuide(bool show);

    /// Probes again. True only when access has just been gained (it was missing before this call).
    bool refresh();

    /// Starts Tidora again once this process has ended, then asks the application to quit through
    /// its ordinary quit path.
    static void relaunch();
    /// Starts a detached /bin/sh that waits for process `pid` to end and then runs `executable`
    /// (handed over as an argument, never as command text). False when the shell cannot start.
    static bool startRelauncher(const QString& executable, qint64 pid);

Q_SIGNALS:
    void grantedChanged(bool granted);
    void showGuideChanged(bool show);

private:
    Probe m_probe;
    bool m_granted = false;
    bool m_showGuide = false;
};

} // namespace tidora
