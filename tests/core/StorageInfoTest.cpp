#include "core/StorageInfo.h"

#include "support/TestHome.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tidora;

// The figures are those of the volume holding the home, as df reports them for it (other builds
// write meanwhile, so the free space only has to be close).
TEST(StorageInfo, ReadsTheVolumeOfTheHomeAsDfDoes)
{
    test::TestHome home;
    QProcess df;
    df.start(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=size,avail"), home.root()});
    ASSERT_TRUE(df.waitForFinished(30000));
    const StorageInfo info = StorageInfo::current();
    const QStringList lines = QString::fromUtf8(df.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "a heading and one volume";
    const QStringList figures = lines[1].simplified().split(u' ');
    ASSERT_EQ(figures.size(), 2);
    EXPECT_EQ(info.total, figures[0].toLongLong());
    EXPECT_NEAR(double(info.available), figures[1].toDouble(), 256.0 * 1024 * 1024);
    EXPECT_GT(info.available, 0);
}
