// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateTarget.h"

#include "platform/ToolRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <chrono>
#include <unistd.h>

namespace tidora::UpdateTarget {

namespace {
Q_LOGGING_CATEGORY(lcUpdateTarget, "tidora.update")

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

enum class Owned { no, yes, cannotTell };

// dpkg-query -S prints "package: path" for each path it knows and exits 1 when one of them it does
// not; anything above 1 is an error of its own.
Owned ownedByPackage(const QStringList& paths)
{
    const auto tool = ToolRunner::locate(QStringLiteral("dpkg-query"));
    if (!tool)
        return Owned::no;
    const auto result = ToolRunner::run(*tool, QStringList{QStringLiteral("-S")} + paths, std::chrono::seconds(30));
    if (!result || result->status > 1)
        return Owned::cannotTell;
    return result->output.contains(": ") ? Owned::yes : Owned::no;
}
} // namespace

UpdateEngine::Ownership ownership(const QString& program)
{
    using O = UpdateEngine::Ownership;
    // The file an update replaces is the real one behind any link.
    const QString real = QFileInfo(program).canonicalFilePath();
    if (real.isEmpty())
        return O::system;
    if (!writable(real) || !writable(QFileInfo(real).absolutePath())) {
        qCInfo(lcUpdateTarget) << real << "is not the user's to replace";
        return O::system;
    }
    // The database may know the file by the path it was started by (a link) or by the real one.
    QStringList paths{real};
    const QString started = QFileInfo(program).absoluteFilePath();
    if (started != real)
        paths.prepend(started);
    switch (ownedByPackage(paths)) {
    case Owned::no:
        return O::user;
    case Owned::yes:
        qCInfo(lcUpdateTarget) << real << "belongs to a package";
        return O::system;
    case Owned::cannotTell:
        qCInfo(lcUpdateTarget) << "the package database cannot say who owns" << real;
        return O::system;
    }
    return O::system;
}

} // namespace tidora::UpdateTarget
