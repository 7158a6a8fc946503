// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeProc.h"

namespace tidora::test {

// Builds a fake proc tree in the test home, one numbered folder per process. Each call adds one
// process and returns the same proc root, so several calls with different pids make up one
// snapshot. Only the pid folder is made unconditionally.
QString fakeProcess(TestHome& home, const FakeProcess& p)
{
    const QString dir = QStringLiteral("proc/%1").arg(p.pid);
    home.dir(dir);
    if (!p.exe.isEmpty())
        home.symlink(dir + QStringLiteral("/exe"), p.exe);
    if (!p.argv.isEmpty()) {
        // Each argument ends in a NUL, the last one too, as in the kernel's file, so an argument
        // such as "b c" stays in one piece.
        QByteArray line;
        for (const QString& arg : p.argv)
            line += arg.toUtf8() + '\0';
        home.file(dir + QStringLiteral("/cmdline"), line);
    }
    if (!p.cwd.isEmpty())
        home.symlink(dir + QStringLiteral("/cwd"), p.cwd);
    if (!p.environ.isEmpty()) {
        QByteArray block;
        for (const QString& entry : p.environ)
            block += entry.toUtf8() + '\0';
        home.file(dir + QStringLiteral("/environ"), block);
    }
    if (!p.flatpakId.isEmpty())
        home.file(dir + QStringLiteral("/root/.flatpak-info"),
                  QStringLiteral("[Application]\nname=%1\nruntime=runtime/org.gnome.Platform/x86_64/46\n")
                      .arg(p.flatpakId)
                      .toUtf8());
    if (!p.cgroup.isEmpty())
        home.file(dir + QStringLiteral("/cgroup"), p.cgroup.toUtf8() + '\n');
    return home.path(QStringLiteral("proc"));
}

} // namespace tidora::test
