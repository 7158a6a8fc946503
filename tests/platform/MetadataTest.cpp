// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxMetadata.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/xattr.h>

using namespace tidora;

namespace {
bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

QByteArray binaryBool(bool value)
{
    plist_t b = plist_new_bool(value);
    char* data = nullptr;
    uint32_t length = 0;
    plist_to_bin(b, &data, &length);
    QByteArray out(data, qsizetype(length));
    free(data);
    plist_free(b);
    return out;
}
} // namespace

TEST(Metadata, DatesComeFromBirthAndAccessTimes)
{
    test::TestHome home;
    const QString f = home.file(QStringLiteral("a.txt"));
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
    const QDateTime used = QDateTime::fromSecsSinceEpoch(1700000000);
    home.setTimes(QStringLiteral("a.txt"), old, used);
    const auto& meta = LinuxMetadata::instance();

    // The earlier of birth and modification time: a file set back keeps its old date.
    EXPECT_EQ(meta.dateAdded(f), old);
    EXPECT_EQ(meta.lastUsed(f), used);
    EXPECT_FALSE(meta.dateAdded(home.path(QStringLiteral("missing"))));
    EXPECT_FALSE(meta.lastUsed(home.path(QStringLiteral("missing"))));
}

TEST(Metadata, AttributesWrittenByBrowsersAndMacs)
{
    test::TestHome home;
    const QString f = home.file(QStringLiteral("Downloads/x.dmg"));
    if (!setAttribute(f, "user.xdg.origin.url", "https://example.com/x.dmg"))
        GTEST_SKIP() << "no user extended attributes here";
    setAttribute(f, "user.xdg.referrer.url", "https://example.com/");
    setAttribute(f, "user.com.apple.quarantine", "0083;5f5e1000;Safari;");
    const auto& meta = LinuxMetadata::instance();
    EXPECT_EQ(meta.whereFroms(f), (QStringList{"https://example.com/x.dmg", "https://example.com/"}));
    EXPECT_EQ(meta.quarantine(f), QByteArray("0083;5f5e1000;Safari;"));

    const QString plain = home.file(QStringLiteral("plain"));
    EXPECT_TRUE(meta.whereFroms(plain).isEmpty());
    EXPECT_FALSE(meta.quarantine(plain));
    EXPECT_FALSE(meta.isScreenCapture(plain));

    const struct {
        const char* name;
        QByteArray raw;
        std::optional<bool> expected;
    } flags[] = {
        {"bin-true", binaryBool(true), true},
        {"bin-false", binaryBool(false), false},
        {"text-1", "1", true},
        {"text-false", "false\n", false},
        {"garbage", "bplist00\x01\x02", std::nullopt},
        {"word", "maybe", std::nullopt},
    };
    for (const auto& c : flags) {
        const QString p = home.file(QString::fromUtf8(c.name));
        setAttribute(p, "user.com.apple.metadata:kMDItemIsScreenCapture", c.raw);
        EXPECT_EQ(meta.isScreenCapture(p), c.expected) << c.name;
    }
}
