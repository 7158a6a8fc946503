// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateTarget.h"

#include "support/ChildProcess.h"
#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;
using Ownership = UpdateEngine::Ownership;

namespace {

/// An environment variable set while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

int ownershipAsThisUser(const QStringList& args)
{
    QTextStream(stdout) << int(UpdateTarget::ownership(args.value(0))) << '\n';
    return 0;
}
const test::ChildRegistration ownershipChild("update-target-ownership", &ownershipAsThisUser);

} // namespace

// Whether the program may be replaced: never when a package owns it (by the path it was started by or
// the real one) or when the package database cannot say; a machine without dpkg has no packages.
TEST(UpdateTarget, AProgramAPackageOwnsIsTheSystems)
{
    test::TestHome home;
    const QString program = home.file(QStringLiteral("opt/Tidora/tidora"), QByteArray("#!/bin/sh\n"));
    const QString link = home.symlink(QStringLiteral("bin/tidora"), program);
    const QString owns = home.path(QStringLiteral("owns.txt"));
    const QString nothing = home.dir(QStringLiteral("empty-bin"));
    test::FakeTools tools;
    ScopedEnv ownsEnv("TIDORA_FAKE_DPKG_QUERY_OWNS", QFile::encodeName(owns));

    struct Case {
        const char* what;
        QString started;
        QByteArray listed; // what the package database lists
        bool broken;
        bool dpkg;
        Ownership expected;
    };
    const Case cases[] = {
        {"a package's file", program, QFile::encodeName(program), false, true, Ownership::system},
        {"a package's link to it", link, QFile::encodeName(link), false, true, Ownership::system},
        {"a link to a package's file", link, QFile::encodeName(program), false, true, Ownership::system},
        {"no package's file", program, "/usr/bin/other\n", false, true, Ownership::user},
        {"a database that cannot answer", program, "", true, true, Ownership::system},
        {"no package database at all", program, "", false, false, Ownership::user},
        {"no program there", home.path(QStringLiteral("gone/tidora")), "", false, true, Ownership::system},
    };
    for (const Case& c : cases) {
        home.file(QStringLiteral("owns.txt"), c.listed + "\n");
        std::optional<ScopedEnv> broken, path;
        if (c.broken)
            broken.emplace("TIDORA_FAKE_DPKG_QUERY_BROKEN", "1");
        if (!c.dpkg)
            path.emplace("PATH", QFile::encodeName(nothing));
        EXPECT_EQ(UpdateTarget::ownership(c.started), c.expected) << c.what;
    }
}

// A copy the user cannot write (an administrator's install) is not the user's to replace, even
// where no package owns it. Run as an ordinary user: root writes anything.
TEST(UpdateTarget, AProgramTheUserCannotWriteIsTheSystems)
{
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs setpriv, to check as an ordinary user";
    QString why;
    if (test::ordinaryUserProgram(&why).isEmpty())
        GTEST_SKIP() << "an ordinary user cannot reach this test program: " << why.toStdString();
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const QString shut = home.file(QStringLiteral("shut/tidora"), QByteArray("#!/bin/sh\n"));
    const QString fileOnly = home.file(QStringLiteral("open/tidora"), QByteArray("#!/bin/sh\n"));
    ::chmod(QFile::encodeName(shut).constData(), 0555);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("shut"))).constData(), 0555);
    // The file may be written but not its folder, where the new program is put beside it.
    ::chmod(QFile::encodeName(fileOnly).constData(), 0777);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("open"))).constData(), 0555);
    for (const QString& program : {shut, fileOnly}) {
        auto child = test::startChild("update-target-ownership", {program}, true);
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        EXPECT_EQ(child->readAllStandardOutput().trimmed(), QByteArray::number(int(Ownership::system)))
            << program.toStdString();
    }
    ::chmod(QFile::encodeName(home.path(QStringLiteral("shut"))).constData(), 0755);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("open"))).constData(), 0755);
}

// This machine's own package database, asked for real: dpkg-query belongs to the dpkg package, so
// it is the system's even where the user may write it (root).
TEST(UpdateTarget, TheMachinesOwnPackagesAreTheSystems)
{
    const QString dpkgQuery =
        QStandardPaths::findExecutable(QStringLiteral("dpkg-query"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (dpkgQuery.isEmpty())
        GTEST_SKIP() << "no Debian package database on this machine";
    EXPECT_EQ(UpdateTarget::ownership(dpkgQuery), Ownership::system);
}
