// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tidora::test {

/// A part of a test that must run in a process of its own: one that is killed on purpose, or that
/// runs as an ordinary user (CI runs as root, which no permission stops). Registered by name at
/// start-up; the test starts this same test binary again with --tidora-child=NAME and the body runs
/// instead of the tests. The body's return value is the process's exit status.
using ChildBody = int (*)(const QStringList& args);

struct ChildRegistration {
    ChildRegistration(const char* name, ChildBody body);
};

/// Called by the test main: runs the body the command line names and gives its status, or nothing
/// when this is no child.
std::optional<int> runChildIfAsked(int argc, char** argv);

/// Starts the body `name` with `args` and the current environment. With `asNobody` (and when running
/// as root) it runs as the user nobody through setpriv, from `ordinaryUserProgram`; the fixtures it is
/// handed belong in a home that user can reach (`TestHome::ForOrdinaryUser`). The process has started
/// when this returns.
std::unique_ptr<QProcess> startChild(const char* name, const QStringList& args, bool asNobody = false);

/// Starts it, waits for its end (at most 60 s) and returns its exit status, -1 when it crashed or was
/// killed; its error output goes to `errors`.
int runChild(const char* name, const QStringList& args, bool asNobody = false, QString* errors = nullptr);

/// Whether `unshare -rm` can give a child a user and mount namespace of its own here; a container
/// may forbid user namespaces.
bool ownMountsAvailable();
/// Runs the body `name` like runChild, inside a user and mount namespace of its own (`unshare -rm`):
/// there it acts as root over what the caller owns and may mount file systems, which vanish with
/// it. Its standard output goes to `output`.
int runChildWithOwnMounts(const char* name, const QStringList& args, QByteArray* output, QString* errors = nullptr);

/// Gives `root` and everything below it to the user nobody, so a child running as that user owns its
/// test home. Nothing when not running as root.
void giveToNobody(const QString& root);

} // namespace tidora::test
