// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateInstaller.h"

#include "support/Ed25519TestKey.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::Ed25519TestKey;
using tidora::test::TestHome;

namespace {
using tidora::test::readAll;

// Checks installing a staged download over the program file and starting the program again once
// the old process has ended. Each test works in a temporary home and looks at the files
// themselves: the target's bytes, its permissions and what lies beside it. The listing includes
// hidden entries, so a forgotten temporary copy would be seen. The relaunch test uses a real child
// process in place of the running application.
QStringList folderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

TEST(UpdateInstaller, ReplacesTheTargetWithAnExecutableVerifiedCopy)
{
    TestHome home;
    Ed25519TestKey key;
    const QByteArray program("#!/bin/sh\necho new version\n");
    const QString staged = home.file(QStringLiteral(".cache/Tidora/Updates/update.staged"), program);
    const QString target = home.file(QStringLiteral("opt/Tidora/tidora"), QByteArray("old program"));
    // Launchers often point at the program through a link; the link must survive.
    const QString link = home.symlink(QStringLiteral("bin/tidora"), target);

    // The link is passed as the target, so the installer has to follow it and replace the file
    // behind it. Replacing the link itself would leave the old program in `opt/Tidora`.
    ASSERT_EQ(UpdateInstaller::install(staged, link, key.publicKeyBase64(), key.sign(program), program.size()),
              UpdateError::none);
    EXPECT_EQ(readAll(target), program);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const auto perms = QFile::permissions(target);
    EXPECT_TRUE(perms & QFileDevice::ExeOwner);
    // Other users may have to start the program too, so the execute bit must not be limited to the
    // owner.
    EXPECT_TRUE(perms & QFileDevice::ExeOther);
    EXPECT_EQ(folderEntries(home.path(QStringLiteral("opt/Tidora"))), QStringList{QStringLiteral("tidora")})
        << "no temporary copy is left beside the program";
}

TEST(UpdateInstaller, LeavesTheTargetAloneWhenTheDownloadIsNotTheSignedOne)
{
    TestHome home;
    Ed25519TestKey key;
    const QByteArray program("#!/bin/sh\necho new version\n");
    const QString sig = key.sign(program);
    const QByteArray old("old program");

    struct Case {
        const char* name;
        QByteArray staged;
        // With 0 the size is not held against the file, as the first row shows: its 19 bytes lead
        // to `badSignature`, not `sizeMismatch`.
        qint64 length;
        UpdateError expected;
    };
    // The second row keeps 10 of the program's 27 bytes, so the length settles it.
    const Case cases[] = {
        {"changed after download", QByteArray("#!/bin/sh\nrm -rf ~\n"), 0, UpdateError::badSignature},
        {"cut short", program.left(10), program.size(), UpdateError::sizeMismatch},
    };
    for (const Case& c : cases) {
        const QString staged = home.file(QStringLiteral("staged"), c.staged);
        const QString target = home.file(QStringLiteral("opt/tidora"), old);
        EXPECT_EQ(UpdateInstaller::install(staged, target, key.publicKeyBase64(), sig, c.length), c.expected) << c.name;
        EXPECT_EQ(readAll(target), old) << c.name;
        EXPECT_EQ(folderEntries(home.path(QStringLiteral("opt"))), QStringList{QStringLiteral("tidora")}) << c.name;
    }

    // The download is good this time, but no program exists at the target. The installer replaces
    // and does not create, so this fails with `install` and leaves no new file.
    const QString staged = home.file(QStringLiteral("staged"), program);
    EXPECT_EQ(UpdateInstaller::install(staged, home.path(QStringLiteral("opt/absent")), key.publicKeyBase64(), sig,
                                       program.size()),
              UpdateError::install);
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("opt/absent"))));
}

TEST(UpdateInstaller, RelaunchRunsThePathAsGivenAfterTheProcessEnds)
{
    TestHome home;
    // A name a shell would act on if it were ever spliced into the command.
    const QString dir = home.dir(QStringLiteral("odd $(touch INJECTED) 'quote\" ;&"));
    const QString marker = home.path(QStringLiteral("relaunched"));
    const QString program = home.file(QStringLiteral("odd $(touch INJECTED) 'quote\" ;&/tidora`touch INJECTED`"),
                                      QByteArray("#!/bin/sh\necho started > \"$HOME/relaunched\"\n"));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    // Stands in for the running application: it lives until its input closes.
    QProcess old;
    // Without arguments `cat` reads its input until that closes, so the test decides when the
    // process ends.
    old.start(QStringLiteral("cat"), {});
    ASSERT_TRUE(old.waitForStarted());

    // Returns while the old process still runs; the waiting happens outside this process's control
    // flow.
    ASSERT_TRUE(UpdateInstaller::relaunchAfterExit(program, old.processId()));
    // 400 ms during which the marker must not appear, since two copies would otherwise run at
    // once.
    EXPECT_FALSE(tidora::test::spinUntil([&] { return QFile::exists(marker); }, 400))
        << "started while the old process still ran";

    old.closeWriteChannel();
    // Waiting also collects the ended child. Until then its process id would still exist and could
    // look alive to whoever watches it.
    ASSERT_TRUE(old.waitForFinished());
    // The shell creates the file before it writes into it: wait for the line, not the file.
    ASSERT_TRUE(tidora::test::spinUntil([&] { return readAll(marker) == QByteArray("started\n"); }, 20000));
    EXPECT_TRUE(QDir(dir).exists());
    // A command run from the name would create its file in its working directory, so both the home
    // and the current directory are searched.
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("INJECTED"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("INJECTED"))));
}
