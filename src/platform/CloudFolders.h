// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Mounts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tidora {

/// The folders this user's sync clients keep in step with a cloud, where the clients' own settings
/// and the mount table say they are: Dropbox (~/.dropbox/info.json), Nextcloud and ownCloud (the
/// localPath of each folder in their .cfg), Seafile (the libraries its data folder records, found
/// through ~/.ccnet/seafile.ini), Synology Drive and pCloud (the sync tasks of their databases), the
/// OneDrive client for Linux (sync_dir), Maestral (the path of each configuration) and the cloud file
/// systems mounted now (rclone, onedriver, google-drive-ocamlfuse). Clients that keep no readable
/// record (MEGAsync encrypts its settings, Insync's database has no published layout) are known by
/// their folders' names instead (FS::isCloud). Every settings file is read through the safe reader:
/// regular files only, a size cap; one that cannot be read names nothing. The databases are read as
/// their clients see them, from a bounded private copy and only while each stays within its budget
/// (SqliteCopy), once until they change; a client whose database cannot be read in full cannot tell,
/// and the folders go on without it: what its name or the rows read before say still counts. Read once
/// per scan; value type, any thread.
class CloudFolders {
public:
    /// The folders of the user of $HOME and $XDG_CONFIG_HOME, read now.
    static CloudFolders read();
    /// The same for the given home, config folder and mount table.
    static CloudFolders read(const QString& home, const QString& configHome, const QList<Mounts::Mount>& mounts);

    /// Whether `path` (absolute) is one of the folders or lies inside one, as written or where the
    /// folder really is (its links resolved); compared cleaned.
    bool contains(const QString& path) const;
    /// Every folder, cleaned, as configured and where it really is, sorted.
    QStringList folders() const;
    /// The clients whose database is there and could not be read in full (damaged, no real table, too
    /// large or too costly to read): where they keep their folders is not known.
    QStringList untold() const;

private:
    void addFromDatabase(const char* client, const QString& path, const QString& table, const QByteArray& sql,
                         const QString& home);
    void add(const QString& path, const QString& home);

    QSet<QString> m_folders;
    QStringList m_untold;
};

} // namespace tidora
