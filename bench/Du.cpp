// SPDX-License-Identifier: GPL-3.0-or-later
#include "Du.h"

#include <QElapsedTimer>
#include <QFile>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs du as a child writing into a pipe, drains and reaps it, and stops the clock before adding
// up the counts.
extern char** environ;

namespace tidora::bench {

qint64 runDu(const QStringList& dirs, qint64* bytes)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // argv points into these bytes, so the list must stay alive and unchanged until the spawn.
    QList<QByteArray> paths;
    for (const QString& dir : dirs)
        paths << QFile::encodeName(dir);
    std::vector<char*> argv{const_cast<char*>("du"), const_cast<char*>("-s"), const_cast<char*>("-l"),
                            const_cast<char*>("-B1")};
    for (QByteArray& path : paths)
        argv.push_back(path.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "du", &actions, nullptr, argv.data(), environ);
    ::close(pipeFds[1]);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    QByteArray out;
    char buffer[4096];
    // End of file needs the parent's write end closed first; reading before waitpid keeps du from
    // blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const qint64 ns = t.nsecsElapsed();
    *bytes = 0;
    // A line of 4096, tab, path adds 4096; the empty piece after the last newline adds 0.
    for (const QByteArray& line : out.split('\n'))
        *bytes += line.split('\t').value(0).toLongLong();
    return ns;
}

} // namespace tidora::bench
