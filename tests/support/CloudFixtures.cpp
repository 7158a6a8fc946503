// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CloudFixtures.h"

#include <QFile>
#include <QSettings>
#include <sqlite3.h>

namespace tidora::test::CloudFixtures {

namespace {

// A database made by SQLite itself, as the client's own would be. A pending log is left as a client
// that is still running leaves it: not folded into the main file when the connection closes.
void sqliteFile(const QString& path, const QByteArray& sql, Log log)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Both settings are needed: without the first, a large enough commit would fold the log, and
    // without the second, closing the last connection would. They have to be in place before `sql`
    // runs.
    if (log == Log::pending) {
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QByteArray quotedSql(const QString& text)
{
    // SQL escapes a quote by doubling it: ann's becomes 'ann''s'.
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}

// A value as a Qt 5 client writes it without a codec: every character outside ASCII, and a hex
// digit right after such an escape, as \x and its code.
QByteArray qt5Escaped(const QString& value)
{
    QByteArray out;
    bool afterEscape = false;
    for (const QChar c : value) {
        const bool hex = QStringLiteral("0123456789abcdefABCDEF").contains(c);
        // A plain hex digit after an escape would be read as part of its code, so it is escaped as
        // well, and so is the next one. "éa1z" becomes \xe9\x61\x31z, where the z ends the run.
        if (c.unicode() > 0x7E || (afterEscape && hex)) {
            out += "\\x" + QByteArray::number(c.unicode(), 16);
            afterEscape = true;
        } else {
            out += char(c.unicode());
            afterEscape = false;
        }
    }
    return out;
}

// "~/…" for a folder in the home, as the user would write it.
QString tilded(const TestHome& h, const QString& folder)
{
    // The slash in the test keeps out a sibling: with the root /tmp/home, /tmp/home/Sync becomes
    // ~/Sync while /tmp/home2/Sync stays as it is. The root itself is also returned unchanged.
    return folder.startsWith(h.root() + QLatin1Char('/')) ? QLatin1Char('~') + folder.mid(h.root().size()) : folder;
}

} // namespace

QList<Client> clients()
{
    // This list is written by hand, so a new Client value has to be added here as well as to the
    // switches below.
    return {Client::dropbox,  Client::nextcloud, Client::owncloud, Client::seafile,
            Client::synology, Client::pcloud,    Client::onedrive, Client::maestral};
}

const char* name(Client client)
{
    // Without a default branch, a compiler that warns about unhandled enum values can point to a
    // missing name; the "?" is for a value outside the enum.
    switch (client) {
    case Client::dropbox:
        return "Dropbox";
    case Client::nextcloud:
        return "Nextcloud";
    case Client::owncloud:
        return "ownCloud";
    case Client::seafile:
        return "Seafile";
    case Client::synology:
        return "Synology Drive";
    case Client::pcloud:
        return "pCloud";
    case Client::onedrive:
        return "OneDrive for Linux";
    case Client::maestral:
        return "Maestral";
    }
    return "?";
}

void configure(TestHome& h, Client client, const QString& folder, Log log)
{
    // Five clients get a settings file written directly, and `log` means nothing to them. The
    // other three hand their SQL to database(), which also picks the path.
    switch (client) {
    case Client::dropbox:
        h.file(QStringLiteral(".dropbox/info.json"),
               QStringLiteral("{\"personal\": {\"path\": \"%1\", \"host\": 4242, \"is_team\": false, "
                              "\"subscription_type\": \"Basic\"}}")
                   .arg(folder)
                   .toUtf8());
        break;
    case Client::nextcloud: {
        // Written by Qt's own settings class, as the client writes it; one folder with placeholders.
        h.dir(QStringLiteral(".config/Nextcloud"));
        // QSettings turns the first part of a key into the section and the later slashes into
        // backslashes, so the file holds 0\FoldersWithPlaceholders\1\localPath under [Accounts].
        QSettings cfg(h.path(QStringLiteral(".config/Nextcloud/nextcloud.cfg")), QSettings::IniFormat);
        cfg.setValue(QStringLiteral("Accounts/0/url"), QStringLiteral("https://cloud.example.org"));
        cfg.setValue(QStringLiteral("Accounts/0/FoldersWithPlaceholders/1/localPath"),
                     QString(folder + QLatin1Char('/')));
        cfg.setValue(QStringLiteral("Accounts/0/FoldersWithPlaceholders/1/targetPath"), QStringLiteral("/"));
        cfg.sync();
        break;
    }
    case Client::owncloud:
        // Written as raw text so that the folder can take the Qt 5 escapes, which the QSettings of
        // this build need not produce.
        h.file(QStringLiteral(".config/ownCloud/owncloud.cfg"),
               "[General]\nclientVersion=2.11.1\n\n[Accounts]\n0\\Folders\\1\\localPath=" + qt5Escaped(folder) +
                   "/\n0\\Folders\\1\\paused=false\n0\\Folders\\1\\targetPath=/\n0\\url=https://oc.example.org\n"
                   "version=2\n");
        break;
    case Client::seafile:
        // Properties are rows of key and value here: the folder is the value of the worktree row,
        // and the email row is one that names no folder.
        database(h, client,
                 "CREATE TABLE RepoProperty (repo_id TEXT, key TEXT, value TEXT);"
                 "INSERT INTO RepoProperty VALUES ('1f5a', 'email', 'ann@example.org');"
                 "INSERT INTO RepoProperty VALUES ('1f5a', 'worktree', " +
                     quotedSql(folder) + ");",
                 log);
        break;
    case Client::synology:
        // This database is in WAL mode for either value of `log`; when folded, closing the
        // connection moves the log into the main file.
        database(h, client,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE session_table (id INTEGER PRIMARY KEY, conn_id INTEGER, remote_path TEXT, "
                 "sync_folder TEXT, sync_direction INTEGER);"
                 "INSERT INTO session_table VALUES (1, 1, '/home/Drive', " +
                     quotedSql(folder) + ", 0);",
                 log);
        break;
    case Client::pcloud:
        database(h, client,
                 "CREATE TABLE syncfolder (id INTEGER PRIMARY KEY, folderid INTEGER, localpath VARCHAR(4096), "
                 "synctype INTEGER, flags INTEGER, inode INTEGER, deviceid INTEGER);"
                 "INSERT INTO syncfolder VALUES (1, 77, " +
                     quotedSql(folder) + ", 3, 0, 0, 0);",
                 log);
        break;
    case Client::onedrive:
        // The commented-out sync_dir comes first, so a reader that overlooks the # would take
        // ~/OneDrive for the folder.
        h.file(QStringLiteral(".config/onedrive/config"),
               "# Configuration for OneDrive Linux Client\n# sync_dir = \"~/OneDrive\"\nsync_dir = \"" +
                   tilded(h, folder).toUtf8() + "\"\nskip_file = \"~*|.~*|*.tmp\"\n");
        break;
    case Client::maestral:
        h.file(QStringLiteral(".config/maestral/maestral.ini"),
               "[main]\nversion = 19.0\n\n[auth]\naccount_id = dbid:AAA\n\n[sync]\npath = " + folder.toUtf8() +
                   "\nexcluded_items = []\n");
        break;
    }
}

QList<Client> databaseClients()
{
    // Has to agree with the cases of databasePath, which gives an empty path for the remaining
    // clients.
    return {Client::seafile, Client::synology, Client::pcloud};
}

QString databasePath(const TestHome& h, Client client)
{
    switch (client) {
    case Client::seafile:
        return h.path(QStringLiteral("SeafData/seafile-data/repo.db"));
    case Client::synology:
        return h.path(QStringLiteral(".SynologyDrive/data/db/sys.sqlite"));
    case Client::pcloud:
        return h.path(QStringLiteral(".pcloud/data.db"));
    default:
        return {};
    }
}

void database(TestHome& h, Client client, const QByteArray& sql, Log log)
{
    // The ini file holds just the absolute path of the folder with repo.db, so this path and the
    // one in databasePath must change together.
    if (client == Client::seafile)
        h.file(QStringLiteral(".ccnet/seafile.ini"), h.path(QStringLiteral("SeafData/seafile-data")).toUtf8() + '\n');
    const QString path = databasePath(h, client);
    // SQLite creates a missing file but not a missing folder. Cutting off the root and the last
    // section leaves the folder relative to the home: .pcloud/data.db gives .pcloud.
    h.dir(path.mid(h.root().size() + 1).section(QLatin1Char('/'), 0, -2));
    sqliteFile(path, sql, log);
}

QByteArray folderTable(Client client)
{
    // Any client but the first two gets pCloud's table, so ask just for those in databaseClients.
    // The names must match the tables made in configure.
    return client == Client::seafile ? "RepoProperty" : client == Client::synology ? "session_table" : "syncfolder";
}

QByteArray folderColumn(Client client)
{
    // Seafile's value column is shared by all properties, so it holds a folder only in rows whose
    // key is worktree.
    return client == Client::seafile ? "value" : client == Client::synology ? "sync_folder" : "localpath";
}

} // namespace tidora::test::CloudFixtures
