// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateEngine.h"

#include "app/UpdateEngineDelegate.h"
#include "app/UpdateInstaller.h"
#include "app/UpdateVerifier.h"
#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/AppInfo.h"
#include "core/Localization.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTimer>
#include <mutex>
#include <utility>

namespace tidora {

namespace {
// Does the checking half of the updater: it decides when to look, fetches the feed and picks a
// release, then hands over to `download` or `installNow`. `beginCheck` answers, parks or drops a
// request according to ownership, state and any waiting update; a reply then passes through
// `takeFeed`, `feedFinished` and `offer`, with failures ending in `fail`. A feed and a download
// share `m_reply` and `m_timedOut`, so transfers must not overlap, which the `isBusy` tests see
// to. `m_userSession` decides whether a person hears the outcome.
Q_LOGGING_CATEGORY(lcUpdate, "tidora.update")

constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kMinIntervalSecs = 3600;
constexpr qint64 kFirstCheckDelayMs = 30000;

const QString kAutoKey = QStringLiteral("SUAutomaticallyUpdate");
const QString kLastCheckKey = QStringLiteral("SULastCheckTime");
} // namespace

UpdateEngine::Options UpdateEngine::optionsFromBundle(const AppInfo& bundle)
{
    Options o;
    // A bundle without this key gives a URL with no host, which `addressAllowed` refuses, so a
    // check fails before any request is made.
    o.feedUrl = QUrl(bundle.string(QStringLiteral("SUFeedURL")).value_or(QString()));
    o.publicKey = bundle.string(QStringLiteral("SUPublicEDKey")).value_or(QString());
    o.currentVersion = bundle.string(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("0"));
    o.installTarget = QCoreApplication::applicationFilePath();
    o.downloadDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Tidora/Updates");
    o.automaticChecks = bundle.boolean(QStringLiteral("SUEnableAutomaticChecks"), true);
    o.checkIntervalSecs = bundle.integer(QStringLiteral("SUScheduledCheckInterval"), 86400);
    o.defaultAutomaticDownload = bundle.boolean(QStringLiteral("SUAutomaticallyUpdate"), false);
    return o;
}

UpdateEngine::UpdateEngine(Options options, UpdateEngineDelegate* delegate, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_delegate(delegate), m_network(new QNetworkAccessManager(this)),
      m_ownership(m_options.ownership)
{
    // The default quits only once the helper has been started; otherwise this process carries on
    // with the new file already in place.
    if (!m_options.relaunch) {
        m_options.relaunch = [](const QString& executable) {
            if (UpdateInstaller::relaunchAfterExit(executable, QCoreApplication::applicationPid()))
                QCoreApplication::quit();
            else
                qCWarning(lcUpdate) << "could not start the relaunch; the new version runs on the next start";
        };
    }
    // With these defaults the engine can call both without testing them; calling an empty
    // std::function would throw.
    if (!m_options.confirm)
        m_options.confirm = [](const QString&, std::function<void(bool)> answer) { answer(false); };
    if (!m_options.inform)
        m_options.inform = [](const QString&) {};
    m_options.checkIntervalSecs = std::max(m_options.checkIntervalSecs, kMinIntervalSecs);

    m_schedule.setSingleShot(true);
    // The attempt is noted before the check because a failed check does not update the stored
    // date. Without it, an overdue date would bring the next try after 30 seconds again and again
    // instead of after a full interval.
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        m_lastAttempt = QDateTime::currentDateTimeUtc();
        checkInBackground();
        scheduleNext();
    });
    // Leftovers of an earlier run are never trusted: a download is verified in the run that made it.
    QFile::remove(partPath());
    QFile::remove(stagedPath());
}

UpdateEngine::~UpdateEngine()
{
    stopTransfer();
    // The file object has no parent, so the engine owns it and deletes it here.
    delete m_part;
}

void UpdateEngine::stopTransfer()
{
    // Aborting reports "finished" at once; nobody may hear it while this object is half gone.
    if (m_reply) {
        // With its handlers cut off, the reply reaches neither `feedFinished` nor
        // `downloadFinished`, so a caller that lives on has to reset the state itself.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateEngine::startUpdater(bool start)
{
    m_started = start;
    // Unknown ownership counts as ours here: the schedule runs, and a check that falls due is
    // parked by `beginCheck` until the answer comes.
    const bool ours = m_ownership != Ownership::system;
    if (start && ours)
        warmUp(m_options.feedUrl);
    if (start && ours && m_options.automaticChecks)
        scheduleNext();
    else
        m_schedule.stop();
}

void UpdateEngine::setOwnership(Ownership ownership)
{
    if (ownership == m_ownership)
        return;
    m_ownership = ownership;
    // Taken out and cleared before anything else happens, so a parked check runs at most once,
    // whatever listeners to the signal below do.
    const Waiting waiting = std::exchange(m_waiting, Waiting::none);
    if (ownership == Ownership::system) {
        qCInfo(lcUpdate) << "new versions of" << m_options.installTarget << "come from the system";
        m_schedule.stop();
        // The transfer stops before the part file is closed, so no late chunk is written to a
        // closed file.
        stopTransfer();
        if (m_part) {
            m_part->close();
            QFile::remove(partPath());
        }
        dropStaged();
        // The aborted transfer reports nothing, so the busy state has to be ended here.
        if (isBusy(m_state))
            setState(State::idle);
    }
    Q_EMIT ownershipChanged(ownership);
    // This also runs when the system owns the program: a person's parked check then gets the
    // explanation from `beginCheck`, and a quiet one ends there.
    if (waiting != Waiting::none && ownership != Ownership::unknown)
        beginCheck(waiting == Waiting::person);
}

void UpdateEngine::warmUp(const QUrl& feed)
{
    // The first request loads the TLS library and asks the desktop for its proxy, tens of milliseconds
    // the window would wait through; done once on the work pool, the checks find both ready.
    static std::once_flag once;
    // The outer lambda may hold a reference because call_once runs it before returning; the inner
    // one runs later on the pool and needs its own copy. Only the first feed address in the
    // process is used.
    std::call_once(once, [&feed] {
        Background::run([feed] {
            QSslSocket::supportsSsl();
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(feed));
        });
    });
}

void UpdateEngine::scheduleNext()
{
    // Counts from the later of the last feed read successfully, which outlives the process, and
    // the last scheduled attempt of this run.
    std::optional<QDateTime> last = lastUpdateCheckDate();
    if (m_lastAttempt.isValid() && (!last || m_lastAttempt > *last))
        last = m_lastAttempt;
    const qint64 ms = nextCheckDelayMs(last, QDateTime::currentDateTimeUtc(), m_options.checkIntervalSecs);
    m_schedule.start(std::chrono::milliseconds(ms));
}

bool UpdateEngine::isBusy(State s)
{
    return s == State::checking || s == State::downloading || s == State::installing;
}

qint64 UpdateEngine::nextCheckDelayMs(const std::optional<QDateTime>& last, const QDateTime& now, qint64 intervalSecs)
{
    // Applying the minimum here too keeps the upper bound at 3,600,000 ms or more, above the
    // 30,000 ms lower bound, as std::clamp requires.
    const qint64 interval = std::max(intervalSecs, kMinIntervalSecs) * 1000;
    // With a one-day interval, a check an hour ago gives 82,800,000 ms. No earlier check gives 0
    // and an overdue one a negative number, and both become 30,000. A date one day ahead gives
    // 172,800,000, cut to 86,400,000.
    qint64 ms = last ? now.msecsTo(last->addSecs(std::max(intervalSecs, kMinIntervalSecs))) : 0;
    // A last check in the future means the clock moved back: wait one interval, not longer.
    return std::clamp(ms, kFirstCheckDelayMs, interval);
}

bool UpdateEngine::addressAllowed(const QUrl& url, bool allowInsecureLoopback)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (allowInsecureLoopback && url.scheme() == QLatin1String("http")) {
        // QHostAddress parses literal addresses and looks up no names, so "localhost" gives a null
        // address and is refused.
        const QHostAddress host(url.host());
        return !host.isNull() && host.isLoopback();
    }
    return false;
}

bool UpdateEngine::automaticallyDownloadsUpdates() const
{
    return AppPaths::defaults()->value(kAutoKey, m_options.defaultAutomaticDownload).toBool();
}

void UpdateEngine::setAutomaticallyDownloadsUpdates(bool on)
{
    // Compares with the value in effect, so choosing what the default already gives stores nothing
    // and the default stays in charge.
    if (on == automaticallyDownloadsUpdates())
        return;
    AppPaths::defaults()->setValue(kAutoKey, on);
    Q_EMIT automaticallyDownloadsUpdatesChanged(on);
}

std::optional<QDateTime> UpdateEngine::lastUpdateCheckDate() const
{
    const QDateTime when = QDateTime::fromString(AppPaths::defaults()->value(kLastCheckKey).toString(), Qt::ISODate);
    // A missing or unreadable date counts as never checked.
    return when.isValid() ? std::optional(when) : std::nullopt;
}

void UpdateEngine::checkForUpdates()
{
    beginCheck(true);
}

void UpdateEngine::checkInBackground()
{
    beginCheck(false);
}

void UpdateEngine::beginCheck(bool userInitiated)
{
    if (m_ownership == Ownership::system) {
        if (userInitiated)
            m_options.inform(L("새 버전은 시스템의 패키지 업데이트로 받아요."));
        return;
    }
    if (m_ownership == Ownership::unknown) {
        // Asked again when the answer comes; a person's check outranks a quiet one.
        if (userInitiated)
            m_waiting = Waiting::person;
        else if (m_waiting == Waiting::none)
            m_waiting = Waiting::quiet;
        return;
    }
    if (isBusy(m_state)) {
        // The running check answers the person who asked too.
        m_userSession = m_userSession || userInitiated;
        return;
    }
    // A verified update already waits for quitting; a quiet check has nothing to add.
    if (!userInitiated && m_staged)
        return;
    m_userSession = userInitiated;
    m_error = UpdateError::none;
    if (userInitiated && m_staged) {
        // This path needs no network. The answer may come after the engine is gone, hence the
        // QPointer, and `installNow` tests the waiting update, state and ownership again.
        const AppcastItem item = *m_staged;
        m_options.confirm(L("새 버전 %1$@을 받아 두었어요. 지금 설치하고 다시 열까요?", item.displayVersion),
                          [self = QPointer(this)](bool yes) {
                              if (self && yes)
                                  self->installNow();
                          });
        return;
    }
    QUrl feed = m_options.feedUrl;
    if (m_delegate) {
        if (const auto own = m_delegate->feedUrlString())
            feed = QUrl(*own);
    }
    // Tested after the delegate's override, so its address meets the same rule as the bundle's.
    if (!addressAllowed(feed, m_options.allowInsecureLoopback))
        return fail(UpdateError::insecureAddress);
    setState(State::checking);
    // A transfer cut by `stopTransfer` skips `feedFinished`, so bytes from it may still be here.
    m_feed.clear();
    m_feedOverflow = false;
    QNetworkReply* reply = get(feed);
    // The feed is taken piece by piece as it comes, so no more than the limit is ever held.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeFeed(reply); });
    // Bytes that arrived with the end of the transfer are collected before the feed is judged.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        takeFeed(reply);
        feedFinished(reply);
    });
    limitTime(reply, m_options.checkDeadline);
}

void UpdateEngine::takeFeed(QNetworkReply* reply)
{
    if (m_feedOverflow)
        return;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 room = m_options.feedLimit - m_feed.size();
    // A declared length over the limit is refused before reading. Otherwise the count decides: at
    // 4,194,304 bytes allowed and 4,190,000 held, 4,304 more fit and 4,305 do not.
    if ((announced.isValid() && announced.toLongLong() > m_options.feedLimit) || reply->bytesAvailable() > room) {
        // Set before the abort, which emits "finished" at once: `takeFeed` then returns early and
        // `feedFinished` reports a malformed feed instead of a network error.
        m_feedOverflow = true;
        reply->abort();
        return;
    }
    m_feed += reply->read(room);
}

void UpdateEngine::limitTime(QNetworkReply* reply, std::chrono::milliseconds deadline)
{
    m_timedOut = false;
    // Owned by the reply, so the timer goes when the reply does and cannot fire for a deleted one.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, reply] {
        if (reply->isRunning()) {
            // Must precede the abort, whose "finished" handler reads the flag while abort is still
            // running.
            m_timedOut = true;
            reply->abort();
        }
    });
    timer->start(deadline);
}

QNetworkReply* UpdateEngine::get(const QUrl& url)
{
    QNetworkRequest request(url);
    // Ends a transfer on which no bytes move for this long; `limitTime` bounds the whole of it.
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tidora/%1").arg(m_options.currentVersion));
    QNetworkReply* reply = m_network->get(request);
    // Lets `stopTransfer` reach the running request; the QPointer clears itself when the reply is
    // deleted.
    m_reply = reply;
    return reply;
}

void UpdateEngine::feedFinished(QNetworkReply* reply)
{
    // Deletion is deferred because this runs inside the reply's own signal and the reply is still
    // read below.
    reply->deleteLater();
    const QByteArray feedText = std::exchange(m_feed, QByteArray());
    // Comes before the error test, since the abort on overflow leaves an error on the reply as
    // well.
    if (m_feedOverflow) {
        qCInfo(lcUpdate) << "feed larger than" << m_options.feedLimit << "bytes";
        return fail(UpdateError::malformedFeed);
    }
    if (m_timedOut)
        qCInfo(lcUpdate) << "feed still unfinished after" << m_options.checkDeadline.count() << "ms";
    if (reply->error() != QNetworkReply::NoError) {
        qCInfo(lcUpdate) << "feed unavailable:" << reply->errorString();
        return fail(UpdateError::network);
    }
    // Redirects are followed only where they stay as safe; check where we ended up all the same.
    if (!addressAllowed(reply->url(), m_options.allowInsecureLoopback))
        return fail(UpdateError::insecureAddress);
    const auto items = Appcast::parse(feedText, reply->url());
    if (!items)
        return fail(UpdateError::malformedFeed);
    // Stored once the feed parses, even if the release is refused below; network and parse
    // failures leave the old date.
    AppPaths::defaults()->setValue(kLastCheckKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));

    const auto item = Appcast::newest(*items, m_options.currentVersion);
    if (!item) {
        setState(State::upToDate);
        if (m_delegate)
            m_delegate->didNotFindUpdate();
        if (m_userSession)
            m_options.inform(L("지금 쓰는 버전이 가장 새로운 버전이에요."));
        return;
    }
    // Refuse a release we could never install before anyone is told about it.
    if (UpdateVerifier::decodePublicKey(m_options.publicKey).isEmpty())
        return fail(UpdateError::noKey);
    if (item->edSignature.isEmpty())
        return fail(UpdateError::unsigned_);
    if (!addressAllowed(item->url, m_options.allowInsecureLoopback))
        return fail(UpdateError::insecureAddress);
    offer(*item);
}

void UpdateEngine::offer(const AppcastItem& item)
{
    const bool alreadyHere = m_staged && m_staged->version == item.version;
    setState(alreadyHere ? State::ready : State::available);
    if (m_delegate)
        m_delegate->didFindValidUpdate(item);
    if (m_userSession) {
        const QString question =
            alreadyHere ? L("새 버전 %1$@을 받아 두었어요. 지금 설치하고 다시 열까요?", item.displayVersion)
                        : L("새 버전 %1$@이 있어요. 지금 받아서 설치하고 다시 열까요?", item.displayVersion);
        // The item is copied because the answer may come long after the caller's copy is gone. By
        // then another check or download may be running, and the busy test keeps this one from
        // starting over it.
        m_options.confirm(question, [self = QPointer(this), item, alreadyHere](bool yes) {
            if (!self || !yes)
                return;
            if (alreadyHere)
                self->installNow();
            else if (!isBusy(self->m_state))
                self->download(item, true);
        });
    } else if (!alreadyHere && automaticallyDownloadsUpdates()) {
        // Without `installAfter` the verified file is staged and the delegate decides whether it
        // is installed on quitting.
        download(item, false);
    }
}

void UpdateEngine::fail(UpdateError error)
{
    qCWarning(lcUpdate) << "update stopped:" << updateErrorText(error);
    // Set before the state changes, so a listener to `stateChanged` that reads `error()` finds the
    // matching reason.
    m_error = error;
    setState(State::failed);
    if (m_userSession)
        m_options.inform(updateErrorText(error));
}

void UpdateEngine::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before the signal so listeners see the new value; setting the current state again
    // emits nothing.
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace tidora
