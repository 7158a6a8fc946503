// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CloudFolders.h"

#include "platform/AppSources.h"
#include "platform/SafeRead.h"
#include "platform/SqliteCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace tidora {

namespace {

/// The clients' own settings are small.
constexpr qint64 kSettingsLimit = 1024 * 1024;

// The file systems that are a cloud's storage wherever they are mounted, by FUSE subtype.
bool isCloudFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> subtypes{"rclone", "onedriver", "google-drive-ocamlfuse"};
    return type.startsWith("fuse.") && subtypes.contains(type.mid(5));
}

// A value as QSettings writes it into an INI file: quotes around text with special characters,
// backslash escapes (a Qt 5 client writes \xHHHH for a character outside ASCII), "@@" for a leading "@".
QString iniText(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('"'))
            continue;
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        if (next == QLatin1Char('x')) {
            qsizetype end = i + 1;
            while (end < raw.size() && end < i + 5 && QStringLiteral("0123456789abcdefABCDEF").contains(raw[end]))
                ++end;
            out += QChar(raw.mid(i + 1, end - i - 1).toUShort(nullptr, 16));
            i = end - 1;
        } else if (next == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else {
            out += next;
        }
    }
    return out.startsWith(QLatin1String("@@")) ? out.mid(1) : out;
}

// Each `key = value` line of a plain key file, with the group it stands in ("" before any).
template <typename Each> void eachSetting(const QByteArray& text, Each each)
{
    QString group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            each(group, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// The files named `name` in each folder of `parent` whose name begins with `prefix`.
QStringList filesIn(const QString& parent, const QString& prefix, const QString& name)
{
    QStringList out;
    for (const QString& folder :
         QDir(parent).entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << parent + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    return out;
}

} // namespace

CloudFolders CloudFolders::read()
{
    const AppSources places = AppSources::userPlaces();
    return read(places.home, places.configHome, Mounts::read());
}

CloudFolders CloudFolders::read(const QString& home, const QString& configHome, const QList<Mounts::Mount>& mounts)
{
    CloudFolders cloud;
    const auto settings = [](const QString& path) { return SafeRead::file(path, kSettingsLimit); };

    // Dropbox: {"personal": {"path": …}, "business": {"path": …}}, an account per key.
    if (const auto info = settings(home + QStringLiteral("/.dropbox/info.json"))) {
        const QJsonObject accounts = QJsonDocument::fromJson(*info).object();
        for (auto it = accounts.begin(); it != accounts.end(); ++it)
            cloud.add(it->toObject().value(QLatin1String("path")).toString(), home);
    }
    // Nextcloud and ownCloud: "0\Folders\1\localPath=/home/ann/Nextcloud/", also for folders with
    // placeholders.
    for (const QString& cfg : QStringList{configHome + QStringLiteral("/Nextcloud/nextcloud.cfg"),
                                          configHome + QStringLiteral("/ownCloud/owncloud.cfg")})
        if (const auto text = settings(cfg))
            eachSetting(*text, [&](const QString&, const QString& key, const QString& value) {
                if (key.endsWith(QLatin1String("\\localPath")))
                    cloud.add(iniText(value), home);
            });
    // Seafile: seafile.ini holds the path of its data folder, whose repo.db records each library's
    // folder.
    if (const auto ini = settings(home + QStringLiteral("/.ccnet/seafile.ini"))) {
        const QString data = QString::fromUtf8(*ini).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (data.startsWith(QLatin1Char('/')) && !data.contains(QChar(0)))
            cloud.addFromDatabase("Seafile", data + QStringLiteral("/repo.db"), QStringLiteral("RepoProperty"),
                                  "SELECT value FROM RepoProperty WHERE key = 'worktree'", home);
    }
    // Synology Drive and pCloud: a row per sync task.
    cloud.addFromDatabase("Synology Drive", home + QStringLiteral("/.SynologyDrive/data/db/sys.sqlite"),
                          QStringLiteral("session_table"), "SELECT sync_folder FROM session_table", home);
    cloud.addFromDatabase("pCloud", home + QStringLiteral("/.pcloud/data.db"), QStringLiteral("syncfolder"),
                          "SELECT localpath FROM syncfolder", home);
    // The OneDrive client for Linux: sync_dir = "~/OneDrive", in each of its configurations.
    for (const QString& config : filesIn(configHome, QStringLiteral("onedrive"), QStringLiteral("config")))
        if (const auto text = settings(config))
            eachSetting(*text, [&](const QString&, const QString& key, const QString& value) {
                if (key == QLatin1String("sync_dir"))
                    cloud.add(unquoted(value), home);
            });
    // Maestral: [sync] path = …, in each configuration.
    const QString maestral = configHome + QStringLiteral("/maestral");
    for (const QString& name : QDir(maestral).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
        if (const auto text = settings(maestral + QLatin1Char('/') + name))
            eachSetting(*text, [&](const QString& group, const QString& key, const QString& value) {
                if (group == QLatin1String("sync") && key == QLatin1String("path"))
                    cloud.add(value, home);
            });
    for (const Mounts::Mount& m : mounts)
        if (isCloudFileSystem(m.fsType))
            cloud.add(QFile::decodeName(m.point), home);
    return cloud;
}

void CloudFolders::addFromDatabase(const char* client, const QString& path, const QString& table, const QByteArray& sql,
                                   const QString& home)
{
    const SqliteCopy::Texts found = SqliteCopy::texts(path, table, sql);
    // What was read before a limit passed still names the client's folders.
    for (const QString& folder : found.values)
        add(folder, home);
    if (!found.complete)
        m_untold << QString::fromLatin1(client);
}

void CloudFolders::add(const QString& path, const QString& home)
{
    QString p = path.trimmed();
    // The system cuts a path at its first NUL: what it would name is not what the client wrote.
    if (p.contains(QChar(0)))
        return;
    if (p == QLatin1String("~") || p.startsWith(QLatin1String("~/")))
        p = home + p.mid(1);
    if (!p.startsWith(QLatin1Char('/')))
        return;
    p = QDir::cleanPath(p);
    // Not the root: a setting that names it names no synced folder.
    if (p == QLatin1String("/"))
        return;
    m_folders.insert(p);
    if (const QString real = QFileInfo(p).canonicalFilePath(); !real.isEmpty() && real != QLatin1String("/"))
        m_folders.insert(real);
}

bool CloudFolders::contains(const QString& path) const
{
    if (m_folders.isEmpty())
        return false;
    QString p = QDir::cleanPath(path);
    while (p.size() > 1) {
        if (m_folders.contains(p))
            return true;
        p.truncate(std::max<qsizetype>(p.lastIndexOf(QLatin1Char('/')), 1));
    }
    return false;
}

QStringList CloudFolders::untold() const
{
    return m_untold;
}

QStringList CloudFolders::folders() const
{
    QStringList out(m_folders.cbegin(), m_folders.cend());
    out.sort();
    return out;
}

} // namespace tidora
