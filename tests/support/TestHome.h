// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

class QTemporaryDir;

namespace tidora::test {

/// A temporary macOS-style home below the build tree (never /tmp: the safety guard refuses paths
/// there). While it lives, HOME and the XDG variables point into it, and so does the system's side
/// of the applications (TIDORA_SYSTEM_ROOT: its ".system" folder); the
/// old values come back and the tree is removed when it goes.
class TestHome {
public:
    TestHome();
    /// A home that an ordinary user can reach (`ordinaryUserRoot`), for fixtures handed to that user.
    /// Fails the test plainly when there is no such place.
    struct ForOrdinaryUser {};
    explicit TestHome(ForOrdinaryUser);
    /// A home at a fixed place that outlives the object (the sample home); `pointEnv` says whether
    /// HOME and XDG move there meanwhile.
    TestHome(const QString& fixedPath, bool pointEnv);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString root() const { return m_root; }
    /// Absolute path of `rel` inside the home.
    QString path(const QString& rel) const;

    /// A file with `bytes` of real data (so it has allocated blocks), parents made on demand.
    QString file(const QString& rel, qint64 bytes = 4096, char fill = 'x');
    QString file(const QString& rel, const QByteArray& content);
    QString dir(const QString& rel);
    QString symlink(const QString& rel, const QString& target);
    QString hardlink(const QString& rel, const QString& existingRel);
    /// A folder with mode 000. Root still reads it: tests of refusal inject the error instead.
    QString unreadableDir(const QString& rel);
    void setTimes(const QString& rel, const QDateTime& modified, std::optional<QDateTime> accessed = std::nullopt);
    /// An application bundle `rel` (e.g. "Applications/Foo.app") with Contents/Info.plist and an executable;
    /// with `icns`, also its icon (Contents/Resources/AppIcon.icns, named in the Info.plist).
    QString app(const QString& rel, const QString& bundleId, const QString& name = {},
                const QString& version = QStringLiteral("1.0"), qint64 bytes = 64 * 1024, const QByteArray& icns = {});
    /// Writes a property list (XML, or binary when asked) of string, number, bool, date, list and map
    /// values.
    QString plist(const QString& rel, const QVariantMap& content, bool binary = false);

    /// A Linux desktop's user folders: user-dirs.dirs in the config folder naming each key
    /// ("DOWNLOAD", "PICTURES"…) with its folder in the home, as xdg-user-dirs writes it, and the
    /// folders themselves.
    void userDirs(const QList<std::pair<QString, QString>>& dirs);
    /// The folder names a French desktop gives (xdg-user-dirs' French translation).
    static QList<std::pair<QString, QString>> frenchDirs();

private:
    void pointEnvironment();

    QString m_root;
    bool m_owned = true;
    bool m_pointed = false;
    QMap<QByteArray, std::optional<QByteArray>> m_savedEnv;
    // Outside the home, under the temporary folder: a socket path has room for 107 bytes, which a
    // home deep in a build tree can use up.
    std::unique_ptr<QTemporaryDir> m_runtime;
};

/// The whole content of the file at `path`; empty when it cannot be read.
QByteArray readAll(const QString& path);
/// The permission bits of what `path` leads to (links followed); 0 when it cannot be looked at.
unsigned permissionsOf(const QString& path);
/// The .trashinfo record that goes with an item moved into a Trash's files folder.
QString trashInfoOf(const QString& trashed);

/// Sizes as the interface counts them (decimal) and as fixtures lay out files (binary).
inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MB = 1'000'000;
inline constexpr qint64 MiB = 1 << 20;

/// Puts tests/support/bin in front of PATH while it lives.
class FakeTools {
public:
    FakeTools();
    ~FakeTools();

private:
    QByteArray m_oldPath;
};

} // namespace tidora::test
