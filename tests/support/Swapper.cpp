// SPDX-License-Identifier: GPL-3.0-or-later
#include "Swapper.h"

#include "support/ChildProcess.h"
#include "support/OrdinaryUser.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::test {

namespace {

volatile std::sig_atomic_t swapperStopped = 0;

// As the other user: swaps args[0] and args[1] until told to stop (SIGTERM), or after so many tries
// that a test left behind cannot keep it busy. With args[2], args[1] is kept a link to it: whatever
// else takes that name is moved out of the way, and a link takes args[0] whenever it is gone. Prints
// "ready" once started, then the swaps made.
int swapUntilStopped(const QStringList& args)
{
    std::signal(SIGTERM, [](int) { swapperStopped = 1; });
    const QByteArray a = QFile::encodeName(args.value(0));
    const QByteArray b = QFile::encodeName(args.value(1));
    const QByteArray linkTo = QFile::encodeName(args.value(2));
    constexpr long kMaxTries = 20'000'000;
    long swaps = 0;
    long tries = 0;
    for (; tries < kMaxTries && !swapperStopped; ++tries) {
        struct stat st {};
        if (!linkTo.isEmpty() && (::lstat(b.constData(), &st) != 0 || !S_ISLNK(st.st_mode))) {
            // The user's folder was swapped out while the user took the link's place: a new link.
            const QByteArray away = b + ".moved-" + QByteArray::number(tries);
            ::rename(b.constData(), away.constData());
            ::symlink(linkTo.constData(), b.constData());
        }
        if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
            ++swaps;
        else if (errno == ENOENT && !linkTo.isEmpty())
            ::symlink(linkTo.constData(), a.constData()); // the user set the link aside: another takes the name
        if (tries == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    std::printf("%ld\n", swaps);
    return 0;
}
const ChildRegistration swapper("swap-until-stopped", &swapUntilStopped);

} // namespace

bool Swapper::available(QString* why)
{
    if (::geteuid() != 0) {
        *why = QStringLiteral("needs root, to act as a second user through setpriv");
        return false;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        *why = QStringLiteral("needs setpriv, to act as a second user");
        return false;
    }
    QString unreachable;
    if (ordinaryUserProgram(&unreachable).isEmpty()) {
        *why = QStringLiteral("the second user cannot reach this test program: ") + unreachable;
        return false;
    }
    return true;
}

Swapper::Swapper(const QString& a, const QString& b, const QString& linkTo)
    : m_process(startChild("swap-until-stopped", {a, b, linkTo}, true))
{
    m_running = m_process->waitForReadyRead(60000) && m_process->readLine().trimmed() == "ready";
}

Swapper::~Swapper()
{
    if (m_process->state() != QProcess::NotRunning)
        stop();
}

long Swapper::stop(QString* errors)
{
    m_process->terminate();
    if (!m_process->waitForFinished(60000)) {
        m_process->kill();
        m_process->waitForFinished(30000);
    }
    if (errors)
        *errors = QString::fromLocal8Bit(m_process->readAllStandardError());
    bool ok = false;
    const long swaps = m_process->readAllStandardOutput().trimmed().toLong(&ok);
    return ok && m_process->exitStatus() == QProcess::NormalExit ? swaps : -1;
}

} // namespace tidora::test
