// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/Graphemes.h"
#include "core/SafetyGuard.h"
#include "core/ScanSizes.h"
#include "platform/CloudFolders.h"
#include "platform/FileWalk.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxMetadata.h"
#include "platform/Packages.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::FS {

namespace {
bool lstatPath(const QString& path, struct stat* st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

bool exists(const QString& path)
{
    struct stat st {};
    // A dangling link still takes the name: a move onto it would replace it.
    return lstatPath(path, &st);
}

// Absolute, without empty, "." or ".." parts and without a trailing slash: the spelling the walks
// give the folders below a root, so one folder has one key.
bool isPlainPath(std::string_view path)
{
    if (path.size() < 2 || path.front() != '/' || path.back() == '/')
        return false;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

qsizetype bytesOf(const QString& name)
{
    return QFile::encodeName(name).size();
}

// A name's stem and extension cut to fit the file system's 255 bytes beside a tag of `tagBytes`.
struct NameFit {
    QString stem;
    QString ext;
    QString with(const QString& tag) const { return stem + tag + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext); }
};

// A name near the limit still takes its number: the stem gives way first, a whole character at a
// time, down to its first `keep` characters; then the extension, down to nothing; then the rest of
// the stem.
NameFit fitName(const QString& stem, qsizetype tagBytes, const QString& ext, qsizetype keep)
{
    constexpr qsizetype kNameMax = 255;
    const QList<qsizetype> stemCuts = Graphemes::boundaries(stem);
    const QList<qsizetype> extCuts = Graphemes::boundaries(ext);
    qsizetype s = stemCuts.size() - 1;
    qsizetype e = extCuts.size() - 1;
    const auto tooLong = [&] {
        const qsizetype extBytes = e > 0 ? 1 + bytesOf(ext.left(extCuts[e])) : 0;
        return bytesOf(stem.left(stemCuts[s])) + tagBytes + extBytes > kNameMax;
    };
    const qsizetype floor = std::min(keep, s);
    while (tooLong() && s > floor)
        --s;
    while (tooLong() && e > 0)
        --e;
    while (tooLong() && s > 0)
        --s;
    return NameFit{stem.left(stemCuts[s]), ext.left(extCuts[e])};
}

// The Mac's sync folders and the ones Linux clients make in the home, as they name them.
bool isSyncFolderName(const QString& name)
{
    static const QSet<QString> names{
        QStringLiteral("Dropbox"),       QStringLiteral("Google Drive"),  QStringLiteral("구글 드라이브"),
        QStringLiteral("Box"),           QStringLiteral("Box Sync"),      QStringLiteral("pCloudDrive"),
        QStringLiteral("pCloud Drive"),  QStringLiteral("MEGA"),          QStringLiteral("MEGAsync"),
        QStringLiteral("Insync"),        QStringLiteral("Seafile"),       QStringLiteral("SeaDrive"),
        QStringLiteral("SynologyDrive"), QStringLiteral("Synology Drive")};
    if (names.contains(name) || name.startsWith(QLatin1String("OneDrive")) ||
        name.startsWith(QLatin1String("google-drive:")))
        return true;
    // A second Dropbox account's folder, and Maestral's: "Dropbox (Personal)", "Dropbox (Maestral)".
    if (name.startsWith(QLatin1String("Dropbox (")) && name.endsWith(QLatin1Char(')')))
        return true;
    // Nextcloud and ownCloud number the folder of each further account: "Nextcloud2", "ownCloud (2)".
    static const QRegularExpression numbered(QStringLiteral("^(Nextcloud|ownCloud)(\\d+| \\(\\d+\\))?$"));
    return numbered.match(name).hasMatch();
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}
} // namespace

QString lib(const QString& sub)
{
    return QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library/") + sub);
}

std::optional<QDateTime> modified(const QString& path)
{
    return nativeModified(QFile::encodeName(path));
}

std::optional<QDateTime> nativeModified(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

qint64 size(const QString& path, ScanSizes* sizes)
{
    return size(path, LinuxDirReader::instance(), sizes);
}

qint64 size(const QString& path, const DirReader& reader, ScanSizes* sizes)
{
    return nativeSize(QFile::encodeName(path), reader, sizes);
}

qint64 nativeSize(const QByteArray& path, const DirReader& reader, ScanSizes* given)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return 0;
    if (!S_ISDIR(st.st_mode))
        return qint64(st.st_blocks) * 512;
    FileWalk::Options options;
    options.reader = &reader;
    options.pool = Background::workPool();
    std::string root = path.toStdString();
    // A test's own reader measures for itself.
    ScanSizes* const sizes = &reader == &LinuxDirReader::instance() && isPlainPath(root) ? given : nullptr;
    if (!sizes)
        return FileWalk::run({root}, nullptr, options);
    if (const std::optional<qint64> known = sizes->find(root))
        return *known;
    ScanSizes::Walk walk(*sizes);
    options.tally = &walk;
    const qint64 total = FileWalk::run({root}, nullptr, options);
    walk.keep(root, total);
    return total;
}

QString uniqueURL(const QString& path)
{
    if (!exists(path))
        return path;
    struct stat st {};
    const QString parent = parentOf(path);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A leading dot starts a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString ext = dot > 0 && dot < name.size() - 1 ? name.mid(dot + 1) : QString();
    if (lstatPath(path, &st) && S_ISDIR(st.st_mode) && !Packages::isPackage(path))
        ext.clear();
    const QString base = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
    const QString dir = parent == QLatin1String("/") ? QString() : parent;
    // Numbers of as many digits fit alike: the cuts are found once per width.
    QHash<qsizetype, NameFit> byWidth;
    for (int n = 2; n <= 999; ++n) {
        const QString tag = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        auto fit = byWidth.constFind(tag.size());
        if (fit == byWidth.cend())
            fit = byWidth.insert(tag.size(), fitName(base, tag.size(), ext, 1));
        const QString candidate = dir + QLatin1Char('/') + fit->with(tag);
        if (!exists(candidate))
            return candidate;
    }
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return dir + QLatin1Char('/') + fitName(uuid, 0, ext, uuid.size()).with({});
}

bool isInside(const QString& path, const QSet<QString>& set)
{
    if (set.contains(path))
        return true;
    QString p = path;
    for (;;) {
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        p.truncate(slash);
        // The root is never looked up: every path would be inside it.
        if (p.size() < 2)
            return false;
        if (set.contains(p))
            return true;
    }
}

QStringList outermost(const QStringList& paths)
{
    QStringList cleaned;
    cleaned.reserve(paths.size());
    for (const QString& p : paths)
        cleaned << QDir::cleanPath(p);
    std::vector<qsizetype> order(size_t(paths.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return cleaned[a].size() < cleaned[b].size(); });
    QSet<QString> kept;
    for (qsizetype i : order) {
        if (!isInside(cleaned[i], kept))
            kept.insert(cleaned[i]);
    }
    QStringList result;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (kept.remove(cleaned[i]))
            result << paths[i];
    }
    return result;
}

bool isSymlink(const QString& path)
{
    struct stat st {};
    return lstatPath(path, &st) && S_ISLNK(st.st_mode);
}

QString tilde(const QString& path)
{
    const QString home = AppPaths::home();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

bool isCloud(const QString& path, const CloudFolders& cloud)
{
    if (path.contains(QLatin1String("/Library/Mobile Documents/")) ||
        path.contains(QLatin1String("/Library/CloudStorage/")))
        return true;
    // Names compare under canonical equivalence: "구글 드라이브" written decomposed is the same folder.
    const QStringList parts = path.normalized(QString::NormalizationForm_C).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), isSyncFolderName) || cloud.contains(path);
}

bool isCloud(const QString& path)
{
    return isCloud(path, CloudFolders::read());
}

bool liesInCloud(const QString& path, const CloudFolders& cloud)
{
    const QString cleaned = QDir::cleanPath(path);
    return isCloud(cleaned, cloud) || isCloud(SafetyGuard::normalized(cleaned), cloud);
}

bool insidePackage(const QString& path)
{
    const QString home = AppPaths::home();
    QString folder = parentOf(path);
    while (folder.size() >= 2) {
        if (folder == home)
            return false;
        if (Packages::isPackage(folder))
            return true;
        folder = parentOf(folder);
    }
    return false;
}

bool wasDownloaded(const QString& path)
{
    return wasDownloaded(path, LinuxMetadata::instance());
}

bool wasDownloaded(const QString& path, const Metadata& metadata)
{
    const auto mark = metadata.quarantine(path);
    if (mark && !mark->isEmpty())
        return true;
    return !metadata.whereFroms(path).isEmpty();
}

std::optional<quint64> fileNumber(const QString& path)
{
    struct stat st {};
    if (!lstatPath(path, &st))
        return std::nullopt;
    return quint64(st.st_ino);
}

QStringList visibleNames(const QList<QByteArray>& listed)
{
    QStringList out;
    out.reserve(listed.size());
    for (const QByteArray& raw : listed) {
        if (raw.startsWith('.'))
            continue;
        const QString name = QString::fromUtf8(raw);
        if (name.toUtf8() == raw)
            out << name;
    }
    return out;
}

bool canList(const QString& path)
{
    return canList(path, LinuxDirReader::instance());
}

bool canList(const QString& path, const DirReader& reader)
{
    // Listing follows a link to a folder, as opening the folder by its path would.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return false;
    const std::string resolved(real);
    free(real);
    const int fd = reader.openDir(AT_FDCWD, resolved.c_str(), resolved);
    if (fd < 0)
        return false;
    char buffer[4096];
    const bool ok = reader.readEntries(fd, buffer, sizeof buffer) >= 0;
    ::close(fd);
    return ok;
}

} // namespace tidora::FS
