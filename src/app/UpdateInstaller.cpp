// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateInstaller.h"

#include "app/UpdateVerifier.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::UpdateInstaller {

namespace {
// Resolves the target, copies the staged file beside it, verifies the copy and renames it into
// place. Each step before the rename returns early on failure, and the temporary file's destructor
// then removes the copy. Restarting is separate: a detached shell waits for the old process, so it
// can outlive it.
Q_LOGGING_CATEGORY(lcInstall, "tidora.update")

bool copyInto(const QString& from, QFile& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Reads 1 MiB at a time, so memory use does not grow with the program's size.
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (to.write(chunk) != chunk.size())
            return false;
    }
    // An empty read means either end of file or a read error, and the error state tells them
    // apart. The flush hands Qt's buffer to the kernel, which the later fsync on the handle relies
    // on.
    return in.error() == QFileDevice::NoError && to.flush();
}

// Makes a rename in `dir` last through a power loss. Failure is ignored, because by then the swap
// has already happened.
void syncFolder(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

UpdateError install(const QString& staged, const QString& target, const QString& publicKeyBase64,
                    const QString& signatureBase64, qint64 expectedLength)
{
    // Replace the file itself, not a link that happens to point at it.
    const QFileInfo info(target);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile()) {
        qCWarning(lcInstall) << "install target missing:" << target;
        return UpdateError::install;
    }
    const QString dir = QFileInfo(real).absolutePath();

    QTemporaryFile copy(dir + QStringLiteral("/.") + QFileInfo(real).fileName() + QStringLiteral(".update-XXXXXX"));
    if (!copy.open()) {
        qCWarning(lcInstall) << "cannot write beside" << real << copy.errorString();
        return UpdateError::install;
    }
    // Temporary files are created private to their owner and not executable, hence the chmod. The
    // fsync comes before the rename so that after a crash the target's name cannot point at data
    // that was not yet stored.
    if (!copyInto(staged, copy) || ::fchmod(copy.handle(), 0755) != 0 || ::fsync(copy.handle()) != 0) {
        qCWarning(lcInstall) << "cannot prepare the new program beside" << real;
        return UpdateError::install;
    }
    copy.close();

    // Check what will actually run, after the copy, so nothing can slip in between check and swap.
    const UpdateError verdict =
        UpdateVerifier::verifyFile(copy.fileName(), publicKeyBase64, signatureBase64, expectedLength);
    if (verdict != UpdateError::none) {
        qCWarning(lcInstall) << "refused the new program:" << int(verdict);
        return verdict;
    }
    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(real).constData()) != 0) {
        qCWarning(lcInstall) << "cannot replace" << real << "errno" << errno;
        return UpdateError::install;
    }
    // The temporary name is gone now; keep QTemporaryFile from touching whatever takes it later.
    copy.setAutoRemove(false);
    syncFolder(dir);
    qCInfo(lcInstall) << "installed the new program at" << real;
    return UpdateError::none;
}

bool relaunchAfterExit(const QString& executable, qint64 pid)
{
    // `kill -0` sends no signal and just tests that the process exists. The word after the script
    // becomes $0, so `executable` is $1 and the pid $2. The `exec` replaces the shell with the
    // program.
    static const QString script = QStringLiteral("while kill -0 \"$2\" 2>/dev/null; do sleep 0.2; done; exec \"$1\"");
    return QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), script, QStringLiteral("tidora-relaunch"), executable, QString::number(pid)});
}

} // namespace tidora::UpdateInstaller
