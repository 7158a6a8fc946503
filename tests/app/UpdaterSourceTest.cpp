// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdaterSource.h"
#include "app/UpdaterStore.h"

#include "support/LocalHttpServer.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

// The settings pane sees the store only through this adapter: a check the user starts must reach
// the engine, and its date and the automatic flag must come back with a change notice.
TEST(UpdaterSource, CheckDateAndAutomaticFlagReachTheSettingsPane)
{
    test::TestHome home;
    test::LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/appcast.xml"), {QByteArray(R"(<rss version="2.0"><channel></channel></rss>)")});
    UpdateEngine::Options o;
    o.feedUrl = server.url(QStringLiteral("/appcast.xml"));
    o.publicKey = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    o.currentVersion = QStringLiteral("27");
    o.installTarget = home.file(QStringLiteral("opt/Tidora/tidora"), QByteArray("#!/bin/sh\n"));
    o.downloadDir = home.path(QStringLiteral(".cache/Tidora/Updates"));
    o.allowInsecureLoopback = true;
    UpdaterStore store({}, o);
    UpdaterSource source(store);
    QSignalSpy changed(&source, &UpdateSource::changed);

    EXPECT_EQ(source.version(), UpdaterStore::version());
    EXPECT_FALSE(source.lastCheck());
    source.checkForUpdates();
    ASSERT_TRUE(test::spinUntil([&] { return source.lastCheck().has_value(); }));
    EXPECT_EQ(server.hits(QStringLiteral("/appcast.xml")), 1);
    EXPECT_GE(changed.count(), 1);

    const bool before = source.installsAutomatically();
    changed.clear();
    source.setInstallsAutomatically(!before);
    EXPECT_EQ(store.installsAutomatically(), !before);
    EXPECT_EQ(changed.count(), 1);
}
