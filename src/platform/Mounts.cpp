// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mounts.h"

#include <QFile>

namespace tidora::Mounts {

namespace {
// mountinfo writes space, tab, newline and backslash as three octal digits after a backslash.
QByteArray unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int v = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}
} // namespace

QList<Mount> parse(const QByteArray& mountinfo)
{
    QList<Mount> mounts;
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root point options [optional…] - type source superoptions
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 7 || dash < 6 || dash + 1 >= fields.size())
            continue;
        mounts.append({unescape(fields[4]), fields[dash + 1]});
    }
    return mounts;
}

QList<QByteArray> fstabPoints(const QByteArray& fstab)
{
    QList<QByteArray> points;
    for (const QByteArray& line : fstab.split('\n')) {
        const QByteArray trimmed = line.simplified();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        // source point type options [dump [pass]]
        const QList<QByteArray> fields = trimmed.split(' ');
        if (fields.size() < 3 || !fields[1].startsWith('/') || fields[2] == "swap")
            continue;
        const QByteArray point = unescape(fields[1]);
        if (!points.contains(point))
            points << point;
    }
    return points;
}

QList<Mount> read()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}

bool isPseudo(const QByteArray& fsType)
{
    static const QList<QByteArray> pseudo{"proc",      "sysfs",       "devpts",    "cgroup",   "cgroup2",   "debugfs",
                                          "tracefs",   "securityfs",  "bpf",       "pstore",   "configfs",  "fusectl",
                                          "mqueue",    "binfmt_misc", "autofs",    "efivarfs", "selinuxfs", "nsfs",
                                          "hugetlbfs", "devtmpfs",    "rpc_pipefs"};
    return pseudo.contains(fsType);
}

QByteArray pointOf(const QList<Mount>& mounts, const QByteArray& resolvedPath)
{
    QByteArray best = "/";
    for (const Mount& m : mounts) {
        const QByteArray& p = m.point;
        if (p.size() <= best.size())
            continue;
        if (resolvedPath == p || (resolvedPath.startsWith(p) && resolvedPath.at(p.size()) == '/'))
            best = p;
    }
    return best;
}

} // namespace tidora::Mounts
