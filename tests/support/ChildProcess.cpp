// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include "support/OffscreenScreens.h"
#include "support/OrdinaryUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tidora::test {

namespace {

// Lets the test binary start itself again to run one registered function in a process of its own.
// Registrations fill a table from name to function; the parent passes a flag holding the name,
// followed by the arguments, and runChildIfAsked in the new process looks the name up and calls
// the function. The blocking starters share finish, which collects the output and reduces the
// outcome to one number.
QHash<QString, ChildBody>& bodies()
{
    // A local static is created on first use, so registrations in other source files work in
    // whatever order their static objects are constructed.
    static QHash<QString, ChildBody> registry;
    return registry;
}

constexpr char kFlag[] = "--tidora-child=";

} // namespace

ChildRegistration::ChildRegistration(const char* name, ChildBody body)
{
    bodies().insert(QString::fromUtf8(name), body);
}

std::optional<int> runChildIfAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // sizeof counts the terminating zero, so subtracting 1 gives the 15 characters of the
        // flag, and the name starts right after them.
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) != 0)
            continue;
        const QString name = QString::fromUtf8(argv[i] + sizeof kFlag - 1);
        QStringList args;
        for (int j = i + 1; j < argc; ++j)
            args << QString::fromLocal8Bit(argv[j]);
        const auto body = bodies().constFind(name);
        // An unregistered name ends the child with 127, which differs from nullopt, the sign to
        // run the tests as usual.
        return body == bodies().constEnd() ? 127 : (*body)(args);
    }
    return std::nullopt;
}

std::unique_ptr<QProcess> startChild(const char* name, const QStringList& args, bool asNobody)
{
    auto process = std::make_unique<QProcess>();
    const QString self = QCoreApplication::applicationFilePath();
    QStringList command{QString::fromUtf8(kFlag) + QString::fromUtf8(name)};
    command << args;
    // Changing the user needs root, so for anyone else asNobody has no effect and the child runs
    // as the caller.
    if (asNobody && ::geteuid() == 0) {
        QString why;
        const QString program = ordinaryUserProgram(&why);
        if (program.isEmpty())
            ADD_FAILURE() << why.toStdString();
        command.prepend(program.isEmpty() ? self : program);
        // The "--" ends setpriv's own options, so the child flag after the program path reaches
        // the program.
        command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                  command;
        // The screens the widgets open on, where that user can read them (the checkout may be private).
        const QString screens = ordinaryUserFile(QString::fromUtf8(kOffscreenScreensFile), &why);
        if (screens.isEmpty())
            ADD_FAILURE() << why.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QString::fromLocal8Bit(offscreenScreensPlatform(QFile::encodeName(screens))));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral("setpriv"), command);
    } else {
        process->start(self, command);
    }
    process->waitForStarted(30000);
    return process;
}

namespace {

int finish(QProcess& process, QByteArray* output, QString* errors)
{
    // A body that reads its standard input sees the end of it instead of waiting for the timeout.
    process.closeWriteChannel();
    bool hung = false;
    if (!process.waitForFinished(60000)) {
        // Until it is reaped, a killed child still reads as a normal exit with status 0.
        hung = true;
        process.kill();
        process.waitForFinished(30000);
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return !hung && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

int runChild(const char* name, const QStringList& args, bool asNobody, QString* errors)
{
    const auto process = startChild(name, args, asNobody);
    return finish(*process, nullptr, errors);
}

bool ownMountsAvailable()
{
    // A missing unshare program, a refused namespace and a timeout all come out as false.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

int runChildWithOwnMounts(const char* name, const QStringList& args, QByteArray* output, QString* errors)
{
    QProcess process;
    QStringList command{QStringLiteral("-rm"), QCoreApplication::applicationFilePath(),
                        QString::fromUtf8(kFlag) + QString::fromUtf8(name)};
    process.start(QStringLiteral("unshare"), command + args);
    process.waitForStarted(30000);
    return finish(process, output, errors);
}

void giveToNobody(const QString& root)
{
    // With -h a symbolic link itself changes owner, not the file it points to, which may lie
    // outside the root.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("-h"), QStringLiteral("65534:65534"), root});
}

} // namespace tidora::test
