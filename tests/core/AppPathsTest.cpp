// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"

#include "support/Impostors.h"
#include "support/TestHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;
namespace Impostors = tidora::test::Impostors;

// QSettings opens the settings file and its lock by name, waits on a FIFO, reads a device until
// memory runs out and writes through a link. So whatever stands in the place of either is set aside
// before it opens them, and so is a file too large to be theirs: the settings read and save as on a
// fresh start, nothing waits, and the files the links lead to stay as they were.
TEST(AppPaths, SettingsNeverOpenAnythingButTheirOwnFile)
{
    for (const char* suffix : {"", ".lock"}) {
        for (const Impostors::Case& c : Impostors::all()) {
            SCOPED_TRACE(std::string(c.what) + " as Tidora.conf" + suffix);
            test::TestHome home;
            const QString conf = home.path(QStringLiteral(".config/Tidora/Tidora.conf"));
            const QString target = conf + QLatin1String(suffix);
            c.plant(home, target, AppPaths::kMaxDefaultsBytes + 1);

            QVariant stored;
            const bool finished = Impostors::finishesAlone(
                [&] {
                    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
                    stored = AppPaths::defaults()->value(QStringLiteral("largeText"));
                },
                target);
            if (!finished) {
                ADD_FAILURE() << "waited on it";
                continue;
            }
            EXPECT_EQ(stored, QVariant(true));
            EXPECT_TRUE(QFileInfo(conf).isFile() && !QFileInfo(conf).isSymLink());
            EXPECT_TRUE(Impostors::victimsUntouched(home));
            // Even a regular file past the cap: QSettings and QLockFile would read it whole.
            EXPECT_EQ(
                Impostors::namesStartingWith(QFileInfo(conf).path(), QFileInfo(target).fileName() + ".aside-").size(),
                1);
        }
    }
}
