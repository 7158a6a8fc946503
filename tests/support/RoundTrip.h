// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A random tree moved to the Trash and put back through the history, compared before and after.
// Header-only so the soak command of tidora-bench runs the very same round trip as the tests.
// HOME and XDG_DATA_HOME must already point into a throwaway folder on the tree's volume.

#include "LoadedHistory.h"
#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/HistoryStore.h"
#include "core/TrashResult.h"
#include "platform/LinuxTrash.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::test::RoundTrip {

/// Names that have broken file tools before: spaces, "%" and escapes, newlines and other controls,
/// Korean in both normal forms, a name longer than the Trash keeps, package-like and hidden names.
inline const QStringList& awkwardNames()
{
    static const QStringList names = [] {
        QStringList n{
            QStringLiteral("보고서 최종.txt"),
            QStringLiteral("사진 (1).jpg"),
            QStringLiteral("100% 완료"),
            QStringLiteral("%2F%00"),
            QStringLiteral("a%20b.txt"),
            QStringLiteral("line\nbreak"),
            QStringLiteral(" leading"),
            QStringLiteral("trailing "),
            QStringLiteral(".hidden"),
            QStringLiteral("tab\tand\rcr"),
            QStringLiteral("quote's \"x\""),
            QStringLiteral("back\\slash"),
            QStringLiteral("ünïcödé.md"),
            QStringLiteral("日本語のファイル"),
            QStringLiteral("emoji 😀.png"),
            QStringLiteral("archive.tar.gz"),
            QStringLiteral("noext"),
            QStringLiteral("-dash"),
            QStringLiteral("#hash"),
            QStringLiteral("*star?"),
            QStringLiteral("name."),
            QStringLiteral("..double"),
            QStringLiteral("<>|:"),
            QStringLiteral("Report.pdf"),
            QStringLiteral("Old.app"),
            QStringLiteral("Photos.old"),
            QStringLiteral("~tilde"),
            QStringLiteral("$HOME"),
            QStringLiteral("a b  c"),
            // "한글" decomposed into jamo: the same text to a reader, other bytes on disk.
            QString::fromUtf8("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\xe1\x84\x80\xe1\x85\xb3\xe1\x86\xaf"),
        };
        n << QString(84, QChar(0xAC00)); // 252 bytes: a legal name the Trash has to shorten
        return n;
    }();
    return names;
}

/// Everything a put-back must preserve of one entry, as text: kind, mode, size, content hash, link
/// target, which other names share its file, and the modification time where it must not change.
using Snapshot = QMap<QString, QString>;

/// The tree below `root`, keyed by relative path. Folders outside the moved items change their
/// times when items leave and return, so only folders for which `keepFolderTime` holds show theirs.
template <typename KeepFolderTime> Snapshot snapshot(const QString& root, KeepFolderTime keepFolderTime)
{
    QMap<QString, QString> rows;
    QMap<QPair<quint64, quint64>, QString> firstName; // (device, inode) → smallest relative path
    QMap<QString, QPair<quint64, quint64>> shared;
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& path : paths) {
        const QString rel = path.mid(root.size() + 1);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            rows.insert(rel, QStringLiteral("unreadable"));
            continue;
        }
        const QString time =
            QStringLiteral(" t=%1.%2").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
        QString row = QStringLiteral("mode=%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        if (S_ISDIR(st.st_mode)) {
            row.prepend(QStringLiteral("dir "));
            if (keepFolderTime(path))
                row += time;
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            row = QStringLiteral("link -> ") + QFile::decodeName(QByteArray(target, n < 0 ? 0 : qsizetype(n))) + time;
        } else {
            QFile f(path);
            const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
            row.prepend(QStringLiteral("file "));
            row += QStringLiteral(" size=%1 sha=%2 links=%3")
                       .arg(st.st_size)
                       .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()))
                       .arg(st.st_nlink) +
                   time;
            const QPair<quint64, quint64> key{quint64(st.st_dev), quint64(st.st_ino)};
            if (!firstName.contains(key))
                firstName.insert(key, rel);
            if (st.st_nlink > 1)
                shared.insert(rel, key);
        }
        rows.insert(rel, row);
    }
    // Hard links: every name of one file points at the first of its names.
    for (auto s = shared.begin(); s != shared.end(); ++s)
        rows[s.key()] += QStringLiteral(" same-as=") + firstName.value(s.value());
    return rows;
}

/// What a run found; `error` is empty when the round trip held.
struct Outcome {
    QString error;
    int entries = 0; ///< files, folders and links in the tree
    int moved = 0;   ///< outermost items moved and put back
};

namespace detail {

class Builder {
public:
    Builder(const QString& root, quint32 seed) : m_root(root), m_rng(seed) {}

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }

    void fill(const QString& dir, int depth)
    {
        const int count = depth == 0 ? 3 + pick(7) : depth == 1 ? 1 + pick(5) : pick(5);
        for (int i = 0; i < count; ++i) {
            const QString path = dir + QLatin1Char('/') + freshName(dir);
            const int kind = pick(100);
            if (kind < 45 || (kind < 80 && depth >= 3)) {
                writeFile(path);
            } else if (kind < 65) {
                mkdir(path);
                fill(path, depth + 1);
            } else if (kind < 80) {
                symlink(path, dir);
            } else if (kind < 95 && !m_files.isEmpty()) {
                if (::link(QFile::encodeName(m_files.at(pick(int(m_files.size())))).constData(),
                           QFile::encodeName(path).constData()) == 0)
                    m_all << path;
            } else {
                mkdir(path); // left empty
            }
        }
    }

    // Modes and times last: adding names to a folder changes its time.
    void settle()
    {
        static const mode_t fileModes[] = {0600, 0644, 0640, 0755, 0700, 0400, 0444};
        static const mode_t dirModes[] = {0700, 0755, 0750};
        for (const QString& path : std::as_const(m_all)) {
            const QByteArray native = QFile::encodeName(path);
            struct stat st {};
            ::lstat(native.constData(), &st);
            if (S_ISDIR(st.st_mode))
                ::chmod(native.constData(), dirModes[pick(3)]);
            else if (!S_ISLNK(st.st_mode))
                ::chmod(native.constData(), fileModes[pick(7)]);
            struct timespec times[2];
            times[0].tv_sec = 1'000'000'000 + pick(700'000'000);
            times[0].tv_nsec = pick(1'000'000'000);
            times[1] = times[0];
            times[1].tv_sec -= pick(1'000'000);
            ::utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW);
        }
    }

    /// A random selection of the entries, reduced to the outermost ones.
    QStringList targets()
    {
        QStringList chosen;
        for (const QString& p : std::as_const(m_all))
            if (pick(4) == 0)
                chosen << p;
        if (chosen.isEmpty())
            chosen << m_all.at(pick(int(m_all.size())));
        return FS::outermost(chosen);
    }

    int entries() const { return int(m_all.size()); }

private:
    QString freshName(const QString& dir)
    {
        const QStringList& pool = awkwardNames();
        QString name = pool.at(pick(int(pool.size())));
        if (name.size() < 60 && pick(3) == 0)
            name += QStringLiteral(" ") + QString::number(pick(50));
        for (int n = 2; exists(dir + QLatin1Char('/') + name); ++n)
            name = name.left(70) + QStringLiteral("~") + QString::number(n);
        return name;
    }

    static bool exists(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    }

    void writeFile(const QString& path)
    {
        const int roll = pick(10);
        const int size = roll < 2 ? 0 : roll < 9 ? 1 + pick(3000) : 1 + pick(200'000);
        QByteArray data(size, Qt::Uninitialized);
        for (char& c : data)
            c = char(pick(256));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size()) {
            m_files << path;
            m_all << path;
        }
    }

    void mkdir(const QString& path)
    {
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            m_all << path;
    }

    void symlink(const QString& path, const QString& dir)
    {
        QString target;
        switch (pick(4)) {
        case 0: // a neighbour, relative
            target = m_all.isEmpty() ? QStringLiteral("nothing")
                                     : QDir(dir).relativeFilePath(m_all.at(pick(int(m_all.size()))));
            break;
        case 1: // anything in the tree, absolute
            target = m_all.isEmpty() ? m_root : m_all.at(pick(int(m_all.size())));
            break;
        case 2:
            target = QStringLiteral("gone/away");
            break;
        default:
            target = m_root + QStringLiteral("/never was");
        }
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0)
            m_all << path;
    }

    QString m_root;
    std::mt19937 m_rng;
    QStringList m_files;
    QStringList m_all;
};

inline QStringList leftIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace detail

/// Builds the tree of `seed` in `work`/seed-N, moves a random selection to the Trash with
/// the Trash, records it in a history entry as a clean-up does, puts it back with
/// HistoryStore::restore and compares. The tree is removed afterwards when the round trip held.
inline Outcome run(const QString& work, quint32 seed)
{
    Outcome out;
    const QString root = QDir::cleanPath(work + QStringLiteral("/seed-") + QString::number(seed));
    auto fail = [&out, seed](const QString& what) {
        HistoryStore::flushSaves(); // nothing may land in the tree after the caller has left
        out.error = QStringLiteral("seed %1: %2").arg(seed).arg(what);
        return out;
    };
    QDir(root).removeRecursively();
    if (!QDir().mkpath(root + QStringLiteral("/tree")))
        return fail(QStringLiteral("cannot make %1").arg(root));
    const QString tree = root + QStringLiteral("/tree");

    detail::Builder builder(tree, seed);
    builder.fill(tree, 0);
    builder.settle();
    const QStringList targets = builder.targets();
    out.entries = builder.entries();
    out.moved = int(targets.size());
    const QSet<QString> targetSet(targets.begin(), targets.end());
    auto insideTargets = [&targetSet](const QString& path) { return FS::isInside(path, targetSet); };
    const Snapshot before = snapshot(tree, insideTargets);

    QMap<QString, qint64> sizes;
    for (const QString& t : targets)
        sizes.insert(t, FS::size(t));
    // Straight through the Trash: the round trip is about moving and putting back, and random
    // selections reach into bundles the guard would keep.
    TrashResult moved;
    QList<TrashItem> items;
    for (const QString& t : targets)
        items << TrashItem{t, std::nullopt};
    const QList<TrashMove> moves = LinuxTrash::instance().recycle(items);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!moves.at(i).ok())
            return fail(QStringLiteral("not moved: ") + targets.at(i) + QStringLiteral(" (") + moves.at(i).message +
                        QLatin1Char(')'));
        moved.moved.insert(targets.at(i), moves.at(i).path);
    }

    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.symbol = QStringLiteral("trash");
    entry.title = QStringLiteral("seed %1").arg(seed);
    for (const QString& t : targets) {
        if (!moved.moved.contains(t))
            return fail(QStringLiteral("no outcome for ") + t);
        const QString in = moved.moved.value(t);
        entry.files << TrashedFile{t, in, sizes.value(t), FS::fileNumber(in), false};
    }

    // The history lists every file that left: whatever is gone lies inside a recorded item.
    const Snapshot away = snapshot(tree, insideTargets);
    for (auto it = before.begin(); it != before.end(); ++it) {
        const bool gone = !away.contains(it.key());
        if (gone != insideTargets(tree + QLatin1Char('/') + it.key()))
            return fail(QStringLiteral("after the move, %1 is %2").arg(it.key(), gone ? "gone" : "still there"));
    }

    const QString historyFile = root + QStringLiteral("/history.json");
    bool ok = true;
    {
        HistoryStore store(historyFile);
        loaded(store);
        store.upsert(entry);
        auto restoring = store.restore(entry.id);
        const int failed = QCoro::waitFor(restoring);
        if (failed != 0)
            return fail(QStringLiteral("%1 items not put back").arg(failed));
        if (store.lastRenamed() != 0)
            return fail(QStringLiteral("%1 items renamed").arg(store.lastRenamed()));
        const HistoryEntry& after = store.entries().constFirst();
        ok = after.restored && after.files.size() == entry.files.size();
        for (const TrashedFile& f : after.files)
            ok = ok && f.restored == true;
        HistoryStore::flushSaves();
        QFile saved(historyFile);
        ok = ok && saved.open(QIODevice::ReadOnly) && HistoryFile::decode(saved.readAll()) == store.entries();
    }
    if (!ok)
        return fail(QStringLiteral("the history does not mark every item as back"));

    const Snapshot back = snapshot(tree, insideTargets);
    if (back != before) {
        for (auto it = before.begin(); it != before.end(); ++it)
            if (back.value(it.key()) != it.value())
                return fail(QStringLiteral("%1: was [%2], now [%3]").arg(it.key(), it.value(), back.value(it.key())));
        for (auto it = back.begin(); it != back.end(); ++it)
            if (!before.contains(it.key()))
                return fail(QStringLiteral("%1 appeared").arg(it.key()));
    }
    const QString trashDir = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"));
    for (const char* sub : {"/files", "/info"})
        if (const QStringList left = detail::leftIn(trashDir + QLatin1String(sub)); !left.isEmpty())
            return fail(QStringLiteral("left in the Trash: ") + left.join(QStringLiteral(", ")));

    QDir(root).removeRecursively();
    return out;
}

} // namespace tidora::test::RoundTrip
