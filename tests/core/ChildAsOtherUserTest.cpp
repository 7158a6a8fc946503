// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"
#include "support/OffscreenScreens.h"
#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;

namespace {

// As the other user: the file named, or the offscreen screens this child was started with ("screens").
int readAsOtherUser(const QStringList& args)
{
    QString path = args.value(0);
    if (path == QLatin1String("screens"))
        path = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")).section(QStringLiteral("configfile="), 1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << ": " << file.errorString();
        return 1;
    }
    QTextStream(stdout) << file.readAll();
    return 0;
}
const test::ChildRegistration readAs("read-as-other-user", &readAsOtherUser);

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What a child run as another user reads from the checkout must reach it even when the checkout lies
// in a private folder (a clone in /root, or in a home of mode 0700): such a file is handed over as a
// copy that user can read, the offscreen screens its widgets open on among them.
TEST(ChildAsOtherUser, ReadsWhatItIsHandedWhereverTheCheckoutLies)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to start a child as another user through setpriv";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs setpriv, to start a child as another user";
    QString why;
    ASSERT_FALSE(test::ordinaryUserProgram(&why).isEmpty()) << why.toStdString();
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const struct {
        const char* what;
        const char* rel;
        mode_t folder;
        mode_t file;
        bool handedAsItIs;
    } cases[] = {
        {"in a private folder", "private/fixture.json", 0700, 0644, false},
        {"readable by its owner alone", "open/own.json", 0755, 0600, false},
        {"open to all", "open/all.json", 0755, 0644, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray content = QByteArray("{\"fixture\": \"") + c.what + "\"}";
        const QString file = home.file(QString::fromUtf8(c.rel), content);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.file), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), c.folder), 0);
        const QString handed = test::ordinaryUserFile(file, &why);
        ASSERT_FALSE(handed.isEmpty()) << why.toStdString();
        EXPECT_EQ(handed == file, c.handedAsItIs) << handed.toStdString();
        const auto child = test::startChild("read-as-other-user", {handed}, true);
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        EXPECT_EQ(child->readAllStandardOutput(), content);
    }
    const auto child = test::startChild("read-as-other-user", {QStringLiteral("screens")}, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
    EXPECT_EQ(child->readAllStandardOutput(), readFile(QString::fromUtf8(test::kOffscreenScreensFile)));
}
