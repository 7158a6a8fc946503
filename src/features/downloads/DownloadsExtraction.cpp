// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a ZIP archive was extracted completely into the folder beside it. An archive judged
// complete is pre-selected for the Trash, so nothing in the archive may steer the verdict: names
// are checked before any is looked up, and lookups stay below the folder.
#include "features/downloads/Canonical.h"
#include "features/downloads/DownloadsStore.h"
#include "platform/ZipIndex.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora {

namespace {

enum class Verdict { complete, unknown, incomplete };

struct FileEntry {
    QString name;
    std::optional<quint64> size;
};

bool isFileEntry(QStringView name)
{
    if (name.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("__MACOSX")))
        return false;
    const QStringView last = name.sliced(name.lastIndexOf(QLatin1Char('/')) + 1);
    return last != QLatin1String(".DS_Store") && !last.startsWith(QLatin1String("._"));
}

// A name no extracted file can carry, or one that leads out of the folder: with "../x" a file
// beside the folder could stand in for the entry and turn the archive safe.
bool unsafeName(const QString& name)
{
    if (name.contains(QChar(0)) || name.contains(QLatin1Char('\\')))
        return true;
    for (const QStringView part : QStringView(name).split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

struct Split {
    QString first;
    QString rest;
};

// The first path component and what follows its "/" (leading "/" characters are not a
// component); nothing when no "/" follows a non-empty first component.
std::optional<Split> splitFirst(const QString& name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('/'))
        ++start;
    const qsizetype slash = name.indexOf(QLatin1Char('/'), start);
    if (slash <= start)
        return std::nullopt;
    return Split{name.mid(start, slash - start), name.mid(slash + 1)};
}

// The item at `rel` below the open folder, reached without passing through a symbolic link (the
// last component is not followed either, as a size is read from the item itself). Folders do not
// stand in for files.
std::optional<qint64> fileSizeBelow(int folderFd, const QString& rel)
{
    QList<QByteArray> parts;
    for (const QByteArray& part : QFile::encodeName(rel).split('/'))
        if (!part.isEmpty() && part != ".")
            parts << part;
    if (parts.isEmpty())
        return std::nullopt;
    int fd = folderFd;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, parts.at(i).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd != folderFd)
            ::close(fd);
        if (next < 0)
            return std::nullopt;
        fd = next;
    }
    struct stat st {};
    const bool found = ::fstatat(fd, parts.last().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (fd != folderFd)
        ::close(fd);
    if (!found || S_ISDIR(st.st_mode))
        return std::nullopt;
    return qint64(st.st_size);
}

// Every entry at its name (in any of its canonically equivalent spellings, as a Mac stores
// decomposed Korean) with its recorded size.
Verdict check(int folderFd, const QList<FileEntry>& entries)
{
    bool unsized = false;
    for (const FileEntry& entry : entries) {
        std::optional<qint64> size;
        for (const QString& form : Canonical::forms(entry.name))
            if ((size = fileSizeBelow(folderFd, form)))
                break;
        if (!size)
            return Verdict::incomplete;
        if (!entry.size)
            unsized = true;
        else if (quint64(*size) != *entry.size)
            return Verdict::incomplete;
    }
    return unsized ? Verdict::unknown : Verdict::complete;
}

// The files the archive lists (its folders left out); nothing when it cannot be read or lists no file.
std::optional<QList<FileEntry>> zipFileEntries(const QString& archive)
{
    QList<FileEntry> entries;
    const bool readable = ZipIndex::visit(archive, [&](QStringView name, std::optional<quint64> size) {
        if (isFileEntry(name))
            entries.append({name.toString(), size});
    });
    if (!readable || entries.isEmpty())
        return std::nullopt;
    return entries;
}

std::optional<bool> answer(Verdict v)
{
    if (v == Verdict::unknown)
        return std::nullopt;
    return v == Verdict::complete;
}

} // namespace

std::optional<QString> DownloadsStore::zipTopFolder(const QString& archive)
{
    const std::optional<QList<FileEntry>> entries = zipFileEntries(archive);
    if (!entries)
        return std::nullopt;
    std::optional<QString> top;
    for (const FileEntry& e : *entries) {
        const auto split = splitFirst(e.name);
        if (unsafeName(e.name) || !split || split->first == QLatin1String("."))
            return std::nullopt;
        if (!top)
            top = split->first;
        else if (Canonical::nfc(split->first) != Canonical::nfc(*top))
            return std::nullopt;
    }
    return top;
}

std::optional<bool> DownloadsStore::extractedCompletely(const QString& archive, const QString& folder)
{
    if (extensionOf(archive.section(QLatin1Char('/'), -1)).toLower() != QLatin1String("zip"))
        return std::nullopt;
    const std::optional<QList<FileEntry>> entries = zipFileEntries(archive);
    if (!entries)
        return std::nullopt;
    for (const FileEntry& e : *entries)
        if (unsafeName(e.name))
            return std::nullopt;

    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return std::nullopt;
    Verdict verdict = check(folderFd, *entries);
    // Extracted without its top folder: tried only when every file shares that folder, and then
    // for every file, so a missing file is never matched by a same-named one a level up.
    if (const auto top = splitFirst(entries->first().name); verdict == Verdict::incomplete && top) {
        QList<FileEntry> stripped;
        for (const FileEntry& e : *entries) {
            const auto split = splitFirst(e.name);
            if (!split || Canonical::nfc(split->first) != Canonical::nfc(top->first)) {
                stripped.clear();
                break;
            }
            stripped.append({split->rest, e.size});
        }
        if (!stripped.isEmpty())
            verdict = check(folderFd, stripped);
    }
    ::close(folderFd);
    return answer(verdict);
}

} // namespace tidora
