// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QList>
#include <QString>

namespace tidora::test {

/// Sync clients configured in a test home as the real ones leave their settings: each names a folder
/// it keeps in step with its cloud, whatever that folder is called.
namespace CloudFixtures {

enum class Client { dropbox, nextcloud, owncloud, seafile, synology, pcloud, onedrive, maestral };

QList<Client> clients();
const char* name(Client client);
/// The settings `client` keeps in the home, naming `folder` (absolute) as one of its synced folders.
void configure(TestHome& h, Client client, const QString& folder);

} // namespace CloudFixtures

} // namespace tidora::test
