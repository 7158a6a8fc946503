// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tidora::test {

/// Sync clients configured in a test home as the real ones leave their settings: each names a folder
/// it keeps in step with its cloud, whatever that folder is called.
namespace CloudFixtures {

enum class Client { dropbox, nextcloud, owncloud, seafile, synology, pcloud, onedrive, maestral };

QList<Client> clients();
const char* name(Client client);
/// Where a database's latest writes stand: folded into its main file, or still only in its
/// write-ahead log, as while the client runs.
enum class Log { folded, pending };

/// The settings `client` keeps in the home, naming `folder` (absolute) as one of its synced folders.
void configure(TestHome& h, Client client, const QString& folder, Log log = Log::folded);

/// The clients that keep their folders in an SQLite database.
QList<Client> databaseClients();
/// Where such a client's database lies in the home (for Seafile, where its seafile.ini leads).
QString databasePath(const TestHome& h, Client client);
/// A database of its own for such a client, built by `sql` (and Seafile's seafile.ini leading to it).
void database(TestHome& h, Client client, const QByteArray& sql, Log log = Log::folded);
/// The table that database keeps its folders in, and the column of the folder.
QByteArray folderTable(Client client);
QByteArray folderColumn(Client client);

} // namespace CloudFixtures

} // namespace tidora::test
