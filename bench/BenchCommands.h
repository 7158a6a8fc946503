// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace tidora::bench {

/// A named command of tidora-bench that times something against a peer tool.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

inline std::vector<Command>& commands()
{
    static std::vector<Command> list;
    return list;
}

struct Register {
    Register(const char* name, int (*run)(int, char**)) { commands().push_back({name, run}); }
};

/// The folder a command builds its tree in, its first argument made absolute; nothing, after printing
/// `usage`, when it is missing or looks like an option: a slip such as "--help" is never made, nor
/// emptied before a tree is written.
inline std::optional<QString> outputFolder(int argc, char** argv, const char* usage)
{
    if (argc < 1 || argv[0][0] == '-') {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    return QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
}

/// HOME and the XDG folders inside `home`, as a desktop session there has them.
inline void pointHomeAt(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
}

/// A throwaway home below the current folder named after `prefix`; HOME and the XDG folders point
/// into it from now on, so a command never touches the real Trash or history. Invalid when it cannot
/// be made.
inline std::unique_ptr<QTemporaryDir> throwawayHome(const char* prefix)
{
    auto home = std::make_unique<QTemporaryDir>(QDir::currentPath() + QLatin1Char('/') + QLatin1String(prefix) +
                                                QStringLiteral("-XXXXXX"));
    if (!home->isValid()) {
        std::fprintf(stderr, "%s: cannot make a folder in %s\n", prefix, qPrintable(QDir::currentPath()));
        return home;
    }
    const QString root = home->path();
    for (const char* sub : {".local/share", ".config", ".cache", ".local/state"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    pointHomeAt(root);
    return home;
}

} // namespace tidora::bench
