// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::test {

/// A Trash that sees only the volumes the test mounts (folders of the test home), never the machine's
/// own: the real volumes' Trash folders must stay out of reach of a test.
class FixtureTrash : public LinuxTrash {
public:
    explicit FixtureTrash(QStringList points = {}) : m_points(std::move(points)) {}

protected:
    QList<Mounts::Mount> mounts() const override
    {
        QList<Mounts::Mount> table;
        for (const QString& p : m_points)
            table.append({QFile::encodeName(p), "ext4"});
        return table;
    }

private:
    QStringList m_points;
};

inline QString uid()
{
    return QString::number(::getuid());
}

/// Relative path of the home Trash inside a test home.
inline QString homeTrashRel()
{
    return QStringLiteral(".local/share/Trash");
}

/// An item `name` in the Trash folder `trashRel`: a file of `bytes` in files/ and its record in info/.
inline QString trashFile(TestHome& home, const QString& trashRel, const QString& name, qint64 bytes,
                         const QDateTime& deleted = QDateTime::currentDateTime())
{
    home.file(trashRel + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"),
              TrashInfoFile::text(QFile::encodeName(QStringLiteral("/somewhere/") + name), deleted));
    return home.file(trashRel + QStringLiteral("/files/") + name, bytes);
}

/// A shared ".Trash" folder of a volume: sticky, as the rules of the Trash ask.
inline QString stickyShared(TestHome& home, const QString& volumeRel)
{
    const QString p = home.dir(volumeRel + QStringLiteral("/.Trash"));
    ::chmod(QFile::encodeName(p).constData(), 01777);
    return p;
}

} // namespace tidora::test
