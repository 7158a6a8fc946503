// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateEngine.h"

#include "app/UpdateEngineDelegate.h"
#include "app/UpdateInstaller.h"
#include "app/UpdateVerifier.h"
#include "core/Background.h"
#include "platform/OwnFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>

// The second half of the updater: the download of a release, its verification, and putting it in
// place of the running program, at once or when the application quits.

namespace tidora {

namespace {
Q_LOGGING_CATEGORY(lcUpdateInstall, "tidora.update")

// The most a download may be when the feed did not say how large it is.
constexpr qint64 kUnannouncedDownloadLimit = qint64(512) << 20;
} // namespace

QString UpdateEngine::partPath() const
{
    return m_options.downloadDir + QStringLiteral("/update.part");
}

QString UpdateEngine::stagedPath() const
{
    return m_options.downloadDir + QStringLiteral("/update.staged");
}

void UpdateEngine::dropStaged()
{
    m_staged.reset();
    m_installOnQuit = false;
    QFile::remove(stagedPath());
}

void UpdateEngine::download(const AppcastItem& item, bool installAfter)
{
    if (!mayReplace())
        return;
    dropStaged();
    // What is installed comes from here: a folder another user made, or the one above it, is
    // set aside and made anew, as Tidora's other folders are.
    const QString above = QFileInfo(m_options.downloadDir).path();
    if (!OwnFile::makeFolder(above) || !OwnFile::makeFolder(m_options.downloadDir)) {
        qCWarning(lcUpdateInstall) << "cannot make a private folder for the download:" << m_options.downloadDir;
        return fail(UpdateError::download);
    }
    delete m_part;
    // Made afresh, never opened through whatever took its name in the cache folder: a link there
    // would have the download written over the file it leads to.
    QFile::remove(partPath());
    m_part = new QFile(partPath());
    m_partOverflow = false;
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCWarning(lcUpdateInstall) << "cannot write the download:" << m_part->errorString();
        return fail(UpdateError::download);
    }
    setState(State::downloading);
    const qint64 limit = item.length > 0 ? item.length : kUnannouncedDownloadLimit;
    QNetworkReply* reply = get(item.url);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, limit] { takeChunk(reply, limit); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, item, installAfter, limit] {
        takeChunk(reply, limit);
        downloadFinished(reply, item, installAfter);
    });
    limitTime(reply, m_options.downloadDeadline);
}

void UpdateEngine::takeChunk(QNetworkReply* reply, qint64 limit)
{
    const QByteArray chunk = reply->readAll();
    if (m_partOverflow || chunk.isEmpty())
        return;
    if (m_part->size() + chunk.size() > limit) {
        // More than the feed promised: stop instead of filling the disk.
        m_partOverflow = true;
        reply->abort();
        return;
    }
    if (m_part->write(chunk) != chunk.size())
        reply->abort();
}

void UpdateEngine::downloadFinished(QNetworkReply* reply, AppcastItem item, bool installAfter)
{
    reply->deleteLater();
    const bool written = m_part->flush() && m_part->error() == QFileDevice::NoError;
    const bool gotSome = m_part->size() > 0;
    m_part->close();
    UpdateError error = UpdateError::none;
    if (m_partOverflow)
        error = UpdateError::sizeMismatch;
    else if (reply->error() != QNetworkReply::NoError)
        error = gotSome ? UpdateError::download : UpdateError::network;
    else if (!addressAllowed(reply->url(), m_options.allowInsecureLoopback))
        error = UpdateError::insecureAddress;
    else if (!written)
        error = UpdateError::download;
    if (error != UpdateError::none) {
        qCInfo(lcUpdateInstall) << "download stopped:"
                         << (m_timedOut ? QStringLiteral("deadline passed") : reply->errorString());
        QFile::remove(partPath());
        return fail(error);
    }
    const QString path = partPath(), key = m_options.publicKey;
    Background::run([path, key, item] {
        return UpdateVerifier::verifyFile(path, key, item.edSignature, item.length);
    }).then(this, [this, item, installAfter](UpdateError verdict) { verified(verdict, item, installAfter); });
}

void UpdateEngine::verified(UpdateError verdict, const AppcastItem& item, bool installAfter)
{
    if (!mayReplace()) {
        QFile::remove(partPath());
        return;
    }
    if (verdict != UpdateError::none) {
        QFile::remove(partPath());
        return fail(verdict);
    }
    QFile::remove(stagedPath());
    if (!QFile::rename(partPath(), stagedPath())) {
        QFile::remove(partPath());
        return fail(UpdateError::download);
    }
    m_staged = item;
    setState(State::ready);
    if (installAfter)
        return installNow();
    if (m_delegate) {
        m_installOnQuit = m_delegate->willInstallUpdateOnQuit(item, [self = QPointer(this)] {
            if (self)
                self->installNow();
        });
    }
}

void UpdateEngine::installNow()
{
    if (!m_staged || isBusy(m_state) || !mayReplace())
        return;
    setState(State::installing);
    const quint64 token = ++m_installToken;
    auto resume = [self = QPointer(this), token] {
        // Only the latest question's answer counts, and only once.
        if (self && self->m_installToken == token && self->m_state == State::installing) {
            ++self->m_installToken;
            self->finishInstall();
        }
    };
    if (m_delegate && m_delegate->shouldPostponeRelaunch(*m_staged, resume))
        return;
    ++m_installToken;
    finishInstall();
}

void UpdateEngine::finishInstall()
{
    // The system may have turned out to own the program while the relaunch question waited.
    if (!m_staged || !mayReplace()) {
        setState(State::idle);
        return;
    }
    const AppcastItem item = *m_staged;
    const QString staged = stagedPath(), target = m_options.installTarget, key = m_options.publicKey;
    Background::run([staged, target, key, item] {
        return UpdateInstaller::install(staged, target, key, item.edSignature, item.length);
    }).then(this, [this, target](UpdateError result) {
        dropStaged();
        if (result != UpdateError::none)
            return fail(result);
        setState(State::idle);
        m_options.relaunch(target);
    });
}

void UpdateEngine::applicationWillQuit()
{
    if (!m_staged || !m_installOnQuit || isBusy(m_state) || !mayReplace())
        return;
    const UpdateError result = UpdateInstaller::install(stagedPath(), m_options.installTarget, m_options.publicKey,
                                                        m_staged->edSignature, m_staged->length);
    dropStaged();
    if (result != UpdateError::none)
        return fail(result);
    setState(State::idle);
}

} // namespace tidora
