// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Appcast.h"
#include "app/UpdateError.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace tidora {

class AppInfo;
class UpdateEngineDelegate;

/// Tidora's own software updater: reads the appcast at the feed address, compares build numbers,
/// downloads a newer release in the background, checks its Ed25519 signature, and installs it on
/// quit or at once (then relaunches). Only HTTPS addresses are used.
/// Main thread. The delegate is not owned and must outlive the engine.
class UpdateEngine : public QObject {
    Q_OBJECT
public:
    enum class State { idle, checking, upToDate, available, downloading, ready, installing, failed };
    /// Who brings new versions of the program file: this updater (`user`: the person running it
    /// installed it and may replace it), the system (`system`: a package owns it, or it is not the
    /// user's to replace), or not known yet (`unknown`: checks wait until it is).
    enum class Ownership { unknown, user, system };

    struct Options {
        QUrl feedUrl;
        QString publicKey;      // base64 Ed25519 public key
        QString currentVersion; // the running build number
        QString installTarget;  // the file an update replaces
        QString downloadDir;    // where downloads wait until they are installed
        Ownership ownership = Ownership::user;
        bool automaticChecks = true;
        qint64 checkIntervalSecs = 86400;
        bool defaultAutomaticDownload = false;
        /// Accepts plain http:// for literal loopback hosts (127.0.0.1, ::1) only. For tests.
        bool allowInsecureLoopback = false;
        /// Whole time a check and a download may take, however steadily the server trickles; past
        /// it the transfer stops as a network failure, so a slow server never holds the updater.
        std::chrono::milliseconds checkDeadline{60'000};
        std::chrono::milliseconds downloadDeadline{30 * 60'000};
        /// The most a feed may be; a larger one is refused without reading it further.
        qint64 feedLimit = 4 << 20;
        /// After a successful immediate installation; by default starts the new program once this
        /// process has ended and quits.
        std::function<void(const QString& executable)> relaunch;
        /// Asks a person; by default the answer is no, so nothing installs unasked.
        std::function<void(const QString& question, std::function<void(bool)> answer)> confirm;
        /// Tells a person the outcome of a check they started; by default nothing is shown.
        std::function<void(const QString& message)> inform;
    };

    /// Feed, key, versions and schedule from the bundle; the running executable as target.
    static Options optionsFromBundle(const AppInfo& bundle);

    UpdateEngine(Options options, UpdateEngineDelegate* delegate, QObject* parent = nullptr);
    ~UpdateEngine() override;

    /// With `start` the schedule runs (if the bundle enables automatic checks); without, the engine
    /// only acts when asked.
    void startUpdater(bool start);
    bool isStarted() const { return m_started; }
    bool isScheduled() const { return m_schedule.isActive(); }

    /// A check started by a person: outcomes and errors are told through `inform`, and a newer
    /// release is installed at once after `confirm`.
    void checkForUpdates();
    /// A quiet check, as the schedule runs it: downloads only with the automatic-download flag on.
    void checkInBackground();

    /// Persisted in Tidora's settings ("SUAutomaticallyUpdate"); the bundle gives the default.
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool on);
    /// When a feed was last read successfully ("SULastCheckTime"), if ever.
    std::optional<QDateTime> lastUpdateCheckDate() const;

    /// Once the system owns the program nothing is downloaded or installed, the schedule stops, a
    /// waiting download is dropped and a person's check is told why; a check that waited for the answer
    /// runs when the program turns out to be the user's.
    void setOwnership(Ownership ownership);
    Ownership ownership() const { return m_ownership; }

    State state() const { return m_state; }
    UpdateError error() const { return m_error; }
    std::optional<AppcastItem> stagedItem() const { return m_staged; }

    /// Installs a waiting update that the delegate accepted for quitting (blocks; no relaunch).
    void applicationWillQuit();

    static bool addressAllowed(const QUrl& url, bool allowInsecureLoopback);
    /// Milliseconds until the next scheduled check: `interval` after `last`, at least 30 s from now.
    static qint64 nextCheckDelayMs(const std::optional<QDateTime>& last, const QDateTime& now, qint64 intervalSecs);

Q_SIGNALS:
    void stateChanged(tidora::UpdateEngine::State state);
    void automaticallyDownloadsUpdatesChanged(bool on);
    void ownershipChanged(tidora::UpdateEngine::Ownership ownership);

private:
    void beginCheck(bool userInitiated);
    void feedFinished(QNetworkReply* reply);
    void takeFeed(QNetworkReply* reply);
    /// Stops `reply` as failed when it is still running after `deadline`.
    void limitTime(QNetworkReply* reply, std::chrono::milliseconds deadline);
    void offer(const AppcastItem& item);
    void download(const AppcastItem& item, bool installAfter);
    void takeChunk(QNetworkReply* reply, qint64 limit);
    void downloadFinished(QNetworkReply* reply, AppcastItem item, bool installAfter);
    void verified(UpdateError verdict, const AppcastItem& item, bool installAfter);
    void installNow();
    void finishInstall();
    void fail(UpdateError error);
    void setState(State state);
    static bool isBusy(State s);
    bool mayReplace() const { return m_ownership == Ownership::user; }
    void stopTransfer();
    void scheduleNext();
    QNetworkReply* get(const QUrl& url);
    static void warmUp(const QUrl& feed);
    QString partPath() const;
    QString stagedPath() const;
    void dropStaged();

    Options m_options;
    UpdateEngineDelegate* m_delegate;
    QNetworkAccessManager* m_network;
    QTimer m_schedule;
    QDateTime m_lastAttempt;
    QPointer<QNetworkReply> m_reply;
    QFile* m_part = nullptr;
    bool m_partOverflow = false;
    QByteArray m_feed;
    bool m_feedOverflow = false;
    bool m_timedOut = false;
    bool m_started = false;
    bool m_userSession = false;
    bool m_installOnQuit = false;
    State m_state = State::idle;
    UpdateError m_error = UpdateError::none;
    std::optional<AppcastItem> m_staged;
    quint64 m_installToken = 0;
    Ownership m_ownership;
    /// A check asked for while the ownership was unknown: none, a quiet one, or a person's.
    enum class Waiting { none, quiet, person } m_waiting = Waiting::none;
};

} // namespace tidora
