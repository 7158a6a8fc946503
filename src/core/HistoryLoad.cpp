// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryLoad.h"

#include "core/HistoryFile.h"
#include "core/HistoryJournal.h"
#include "core/Localization.h"
#include "platform/FileIo.h"
#include "platform/NoReplace.h"
#include "platform/OwnFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace tidora::HistoryLoad {

namespace {

QString asidePath(const QString& file, const char* why, qint64 seconds)
{
    const QFileInfo info(file);
    QString stem = info.completeBaseName();
    if (stem.isEmpty())
        stem = info.fileName();
    return info.dir().filePath(stem + QLatin1Char('.') + QLatin1String(why) + QLatin1Char('-') +
                               QString::number(seconds) + QStringLiteral(".json"));
}

// Later entries with an identifier seen before get one of their own: restoring by identifier must
// reach the entry it was asked for, not another with the same one. The index of the entries is
// built on the way, one lookup per entry.
bool makeIdsUnique(QList<HistoryEntry>& entries, QHash<QUuid, qsizetype>& positions)
{
    positions.clear();
    positions.reserve(entries.size());
    bool changed = false;
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        HistoryEntry& e = entries[i];
        const qsizetype known = positions.size();
        qsizetype& place = positions[e.id];
        if (positions.size() == known) {
            e.id = QUuid::createUuid();
            positions.insert(e.id, count - 1 - i);
            changed = true;
        } else {
            place = count - 1 - i;
        }
    }
    return changed;
}

// The open file copied from its start to `to`, which must not exist yet.
bool copyAside(int fd, const QString& to)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    OwnFile::Writer out(to, 0600);
    if (!out.open())
        return false;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = FileIo::readSome(fd, buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.write(QByteArrayView(buffer.constData(), n)))
            return false;
    }
    return out.commit(false);
}

QHash<QUuid, qsizetype> positionsOf(const QList<HistoryEntry>& entries)
{
    QHash<QUuid, qsizetype> positions;
    positions.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        positions.insert(entries.at(i).id, entries.size() - 1 - i);
    return positions;
}

} // namespace

Result run(const QString& file, const Trash& trash)
{
    Result r;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    // Only a regular file of a sane size is read, never through a link and never waited on: anything
    // else in its place reads as unreadable, and is set aside below like any unreadable file.
    int readError = 0;
    const OwnFile::Opened opened = OwnFile::open(file, HistoryFile::kMaxFileBytes);
    switch (opened.found) {
    case OwnFile::Found::nothing:
        break;
    case OwnFile::Found::file: {
        auto decoded = HistoryFile::decode(opened.fd.get(), readError);
        if (decoded) {
            r.entries = std::move(*decoded);
            r.changed = makeIdsUnique(r.entries, r.positions);
        } else if (readError == 0 && !copyAside(opened.fd.get(), HistoryFile::brokenCopyPath(file, now))) {
            // Without a copy the next save would be the end of it.
            r.writable = false;
            r.problem =
                L("정리 기록 파일이 손상되었는데 따로 보관할 수 없어서, 덮어쓰지 않도록 새 기록을 저장하지 않아요.");
        }
        break;
    }
    case OwnFile::Found::link:
        readError = ELOOP;
        break;
    case OwnFile::Found::folder:
        readError = EISDIR;
        break;
    case OwnFile::Found::special:
        readError = EINVAL;
        break;
    case OwnFile::Found::notOwn:
        readError = EPERM;
        break;
    case OwnFile::Found::tooLarge:
        readError = EFBIG;
        break;
    case OwnFile::Found::unreadable:
        readError = opened.error ? opened.error : EIO;
        break;
    }
    if (readError != 0 && readError != ENOENT) {
        const QString aside = asidePath(file, "unreadable", now);
        // Renamed, never followed: a link goes aside as the link it is.
        const int moved = NoReplace::rename(AT_FDCWD, QFile::encodeName(file).constData(), AT_FDCWD,
                                            QFile::encodeName(aside).constData());
        if (moved == 0) {
            qCWarning(lcOwnFiles) << "set aside" << file << "as" << aside << "-" << strerror(readError);
            r.problem =
                L("정리 기록 파일을 읽을 수 없어서 %1$@(으)로 옮겨 두고 새로 기록해요.", QFileInfo(aside).fileName());
        } else {
            r.writable = false;
            r.problem = L("정리 기록 파일을 읽을 수 없어요. 덮어쓰지 않도록 새 기록을 저장하지 않아요.");
        }
    }

    const QString notes = HistoryJournal::folderFor(file);
    const QList<HistoryJournal::Note> pending = HistoryJournal::read(notes);
    if (pending.isEmpty())
        return r;
    QList<HistoryEntry> fresh;
    bool recovered = false;
    for (const HistoryEntry& e : HistoryJournal::recover(pending, r.entries, trash)) {
        if (const auto at = r.positions.constFind(e.id); at != r.positions.constEnd())
            r.entries[r.entries.size() - 1 - *at] = e;
        else
            fresh << e;
        r.changed = true;
        recovered = true;
    }
    if (recovered) {
        r.entries = fresh + r.entries;
        r.positions = positionsOf(r.entries);
    }
    // A run under way leaves records that look like strays half-way through each move: they are
    // looked for only while no run can be under way.
    if (const UniqueFd idle = HistoryJournal::holdIdle(notes); idle.get() >= 0)
        HistoryJournal::removeStrayRecords(pending, trash);
    for (const HistoryJournal::Note& n : pending)
        r.settledNotes << n.file;
    return r;
}

} // namespace tidora::HistoryLoad
