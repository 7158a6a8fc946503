// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ShownHome.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tidora::test {

namespace {

// Copies the folder's tree (files and folders only); a folder that is not there copies as nothing.
bool copyTree(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir())
        return true;
    if (!QDir().mkpath(to))
        return false;
    // Hidden entries are included, so dotfiles are copied too.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The part below the source is kept: "a/b" under from becomes "a/b" under to.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        // Links are skipped before the isDir test, which follows them and would turn a link to a
        // folder into a real folder.
        if (info.isSymLink())
            continue;
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

} // namespace

ShownHome::ShownHome(const QString& home) : m_root(QDir::cleanPath(QDir(home).absolutePath()))
{
    const QString own = m_own.path();
    // The chain stops at the first step that fails. The environment below is changed either way,
    // and the destructor puts it back either way.
    m_valid = m_own.isValid() &&
              copyTree(m_root + QStringLiteral("/.config/Tidora"), own + QStringLiteral("/config/Tidora")) &&
              copyTree(m_root + QStringLiteral("/.local/share/Tidora"), own + QStringLiteral("/data/Tidora")) &&
              QDir().mkpath(own + QStringLiteral("/runtime"));
    // A runtime folder must be open to its owner alone (0700), as the XDG rules demand.
    QFile::setPermissions(own + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QHash<QByteArray, QString> env{
        {"HOME", m_root},
        {"XDG_DATA_HOME", m_root + QStringLiteral("/.local/share")},
        {"XDG_CONFIG_HOME", m_root + QStringLiteral("/.config")},
        {"XDG_CACHE_HOME", m_root + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", m_root + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", own + QStringLiteral("/runtime")},
    };
    // Each old value is saved before it is overwritten; nullopt records a variable that was not
    // set, which differs from one set to nothing.
    for (auto it = env.begin(); it != env.end(); ++it) {
        m_savedEnv.insert(it.key(), qEnvironmentVariableIsSet(it.key().constData())
                                        ? std::optional(qgetenv(it.key().constData()))
                                        : std::nullopt);
        qputenv(it.key().constData(), QFile::encodeName(it.value()));
    }
    AppPaths::keepOwnFilesIn(own);
}

ShownHome::~ShownHome()
{
    // Ends the redirection while the copy still exists: m_own removes its folder only after this
    // body has run.
    AppPaths::keepOwnFilesIn({});
    for (auto it = m_savedEnv.begin(); it != m_savedEnv.end(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}

} // namespace tidora::test
