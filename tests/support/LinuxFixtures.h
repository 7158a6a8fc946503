// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PackageDatabase.h"
#include "support/TestHome.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora::test {

/// Linux applications in a test home: AppImages, desktop entries, Flatpak installations, snaps and the
/// package database's answer, laid out as the real ones are. Paths are relative to the home; the
/// system's side lives in its ".system" folder (TestHome points the system root there).
namespace LinuxFixtures {

using Keys = QList<QPair<QString, QString>>;

/// An ELF file with the AppImage type 2 mark and `bytes` of data; executable.
QString appImage(TestHome& h, const QString& rel, qint64 bytes = 256 * 1024);
/// A desktop entry of type Application with `keys` (Name, Exec, …) in this order.
QString desktopEntry(TestHome& h, const QString& rel, const Keys& keys);
/// An executable program file.
QString program(TestHome& h, const QString& rel, qint64 bytes = 8192);
/// A Flatpak application `id` in the installation at `root` (e.g. ".local/share/flatpak"): its
/// deployment with metadata, the program `command`, a metainfo with `version`, and its exported entry
/// named `name`. Returns the application's folder (<root>/app/<id>).
QString flatpak(TestHome& h, const QString& root, const QString& id, const QString& name, const QString& version,
                qint64 bytes = 512 * 1024, const QString& command = QStringLiteral("app"));
/// A snap `name` at revision `revision`: its mount (.system/snap/<name>), snap.yaml with `version`,
/// its snap file of `bytes` and its exported entry. Returns the mount folder.
QString snap(TestHome& h, const QString& name, const QString& displayName, const QString& version,
             const QString& revision = QStringLiteral("42"), qint64 bytes = 1024 * 1024);
/// One package of the database's answer: name, version, Installed-Size in KiB, and its files; its
/// source package (its own name when empty) and what it depends on.
QByteArray package(const QString& name, const QString& version, qint64 kib, const QStringList& files,
                   const QByteArray& status = "ii ", const QString& source = {}, const QStringList& depends = {});
/// GNOME Shell's usage file with each desktop file ID last seen at its time.
QString gnomeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen);
/// KDE's activity manager database (in WAL mode, as the daemon keeps it) with each resource
/// ("applications:org.kde.dolphin.desktop") last updated at its time, once per activity given.
QString kdeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen);

} // namespace LinuxFixtures

enum class Distro { debian, ubuntu, fedora, arch };

/// A home with the system's side laid out as a distribution lays it out, in the home's ".system"
/// (the system root of TestHome): where snaps are mounted (with snapd's mount units), where
/// administration tools and Steam live, whether dpkg keeps a package database (Debian, Ubuntu) and
/// its answer, Flatpak installations including one declared in installations.d. Paths returned are
/// absolute unless said otherwise.
class LinuxDistroHome {
public:
    enum class Installation { user, system, extra };

    LinuxDistroHome(TestHome& home, Distro distro);

    TestHome& home() { return m_h; }
    Distro distro() const { return m_distro; }
    static const char* name(Distro distro);
    /// Whether the distribution keeps a dpkg database.
    bool hasDpkg() const { return m_distro == Distro::debian || m_distro == Distro::ubuntu; }
    /// Where snaps are mounted, relative to the home (".system/snap", ".system/var/lib/snapd/snap").
    QString snapMount() const;
    /// The system's folder of administration programs (sbin, or bin where the distribution merged them).
    QString adminBin() const;
    /// Where Steam's program is installed.
    QString steamBin() const;
    /// An installation's root relative to the home; the extra one is declared in installations.d.
    QString installation(Installation where);

    /// A packaged application: its program (relative to the system root, e.g. "/usr/bin/zoom"), its
    /// desktop entry `desktopId` with `keys` (Name, Exec, …) in /usr/share/applications and, where
    /// there is dpkg, both files owned by package `name` of `kib` KiB. Returns the entry's path.
    QString package(const QString& name, const QString& desktopId, const LinuxFixtures::Keys& keys,
                    const QString& program, qint64 kib = 100, const QString& source = {},
                    const QStringList& depends = {});
    /// A package line of the database alone (a runtime part, files owned elsewhere).
    void packageLine(const QString& name, qint64 kib, const QStringList& files, const QString& source = {},
                     const QStringList& depends = {});
    /// A package dpkg removed while keeping its configuration ("rc").
    void removedPackage(const QString& name);
    /// A snap mounted where this distribution mounts them, with its mount unit; returns the mount.
    QString snap(const QString& name, const QString& displayName, const QString& version);
    /// A Flatpak in one of the installations; returns its folder.
    QString flatpak(Installation where, const QString& id, const QString& name, const QString& version);
    /// The package database's answer so far; nothing where the distribution has no dpkg.
    std::optional<PackageDatabase> packages() const;

private:
    TestHome& m_h;
    Distro m_distro;
    QByteArray m_dpkg;
};

} // namespace tidora::test
