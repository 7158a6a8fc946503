// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeRead.h"
#include "core/FS.h"
#include "platform/BundleInfo.h"

#include "support/TestHome.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {
QDateTime accessTime(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return QDateTime::fromSecsSinceEpoch(st.st_atim.tv_sec);
}
} // namespace

// What a planted file can be: only regular files are read, also through a link, and never past the
// limit. A FIFO or a device in their place answers at once (a blocking read would hang the test).
TEST(SafeRead, ReadsRegularFilesOnly)
{
    test::TestHome home;
    const QString plain = home.file(QStringLiteral("plain.plist"), QByteArray("<plist/>"));
    home.file(QStringLiteral("empty"), QByteArray());
    home.file(QStringLiteral("big"), 2000);
    const QString fifo = home.path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    home.symlink(QStringLiteral("toPlain"), plain);
    home.symlink(QStringLiteral("toZero"), QStringLiteral("/dev/zero"));
    home.symlink(QStringLiteral("toFifo"), fifo);
    home.symlink(QStringLiteral("dangling"), home.path(QStringLiteral("nowhere")));
    home.dir(QStringLiteral("folder"));

    const struct {
        const char* rel;
        qint64 limit;
        std::optional<QByteArray> content;
    } cases[] = {
        {"plain.plist", SafeRead::kDefaultLimit, QByteArray("<plist/>")},
        {"toPlain", SafeRead::kDefaultLimit, QByteArray("<plist/>")},
        {"empty", SafeRead::kDefaultLimit, QByteArray()},
        {"big", 2000, QByteArray(2000, 'x')},
        {"big", 1999, std::nullopt},
        {"fifo", SafeRead::kDefaultLimit, std::nullopt},
        {"toFifo", SafeRead::kDefaultLimit, std::nullopt},
        {"toZero", SafeRead::kDefaultLimit, std::nullopt},
        {"dangling", SafeRead::kDefaultLimit, std::nullopt},
        {"folder", SafeRead::kDefaultLimit, std::nullopt},
        {"missing", SafeRead::kDefaultLimit, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeRead::file(home.path(QString::fromUtf8(c.rel)), c.limit), c.content) << c.rel;
    EXPECT_EQ(SafeRead::file(QStringLiteral("/dev/zero")), std::nullopt);
}

// A bundle whose Info.plist is a FIFO, or a link to /dev/zero, is no bundle: answered at once.
TEST(SafeRead, BundleInfoRefusesSpecialInfoFiles)
{
    test::TestHome home;
    const QString fifoApp = home.dir(QStringLiteral("Applications/Fifo.app/Contents"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoApp + QStringLiteral("/Info.plist")).constData(), 0600), 0);
    home.dir(QStringLiteral("Applications/Zero.app/Contents"));
    home.symlink(QStringLiteral("Applications/Zero.app/Contents/Info.plist"), QStringLiteral("/dev/zero"));
    const QString real = home.app(QStringLiteral("Applications/Real.app"), QStringLiteral("com.example.real"));
    home.symlink(QStringLiteral("Applications/Linked.app"), real);

    EXPECT_EQ(BundleInfo::identifier(home.path(QStringLiteral("Applications/Fifo.app"))), std::nullopt);
    EXPECT_EQ(BundleInfo::identifier(home.path(QStringLiteral("Applications/Zero.app"))), std::nullopt);
    EXPECT_EQ(BundleInfo::identifier(real), QStringLiteral("com.example.real"));
    EXPECT_EQ(BundleInfo::identifier(home.path(QStringLiteral("Applications/Linked.app"))),
              QStringLiteral("com.example.real"));
}

TEST(SafeRead, ExecutableIsAPlainNameInsideTheBundle)
{
    test::TestHome home;
    const QString app = home.app(QStringLiteral("Applications/Tool.app"), QStringLiteral("com.example.tool"));
    const QString flat = home.dir(QStringLiteral("Flat.app"));
    const auto info = [](const char* name) { return QVariantMap{{QStringLiteral("CFBundleExecutable"), name}}; };
    EXPECT_EQ(BundleInfo::executable(app, info("Tool")), app + QStringLiteral("/Contents/MacOS/Tool"));
    EXPECT_EQ(BundleInfo::executable(flat, info("Tool")), flat + QStringLiteral("/Tool"));
    for (const char* bad : {"", "..", ".", "../../etc/passwd", "sub/tool"})
        EXPECT_EQ(BundleInfo::executable(app, info(bad)), std::nullopt) << bad;
    EXPECT_EQ(BundleInfo::executable(app, QVariantMap{}), std::nullopt);
}

// Tidora's own reads must not make what it shows as "last used" move: the access times of a read
// file and of a measured folder stay where they were (a month back, so relatime would update them).
TEST(SafeRead, ReadingAndMeasuringKeepAccessTimes)
{
    test::TestHome home;
    const QString file = home.file(QStringLiteral("Tool.app/Contents/Info.plist"), QByteArray("<plist/>"));
    home.file(QStringLiteral("Tool.app/Contents/MacOS/Tool"), 4096);
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    for (const char* rel : {"Tool.app/Contents/Info.plist", "Tool.app/Contents/MacOS", "Tool.app/Contents", "Tool.app"})
        home.setTimes(QString::fromUtf8(rel), old.addDays(-1), old);

    ASSERT_TRUE(SafeRead::file(file));
    EXPECT_GT(FS::size(home.path(QStringLiteral("Tool.app"))), 0);
    for (const char* rel : {"Tool.app/Contents/Info.plist", "Tool.app/Contents/MacOS", "Tool.app/Contents", "Tool.app"})
        EXPECT_EQ(accessTime(home.path(QString::fromUtf8(rel))), QDateTime::fromSecsSinceEpoch(old.toSecsSinceEpoch()))
            << rel;
}
