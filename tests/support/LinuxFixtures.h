#pragma once

#include "support/TestHome.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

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
/// One package of the database's answer: name, version, Installed-Size in KiB, and its files.
QByteArray package(const QString& name, const QString& version, qint64 kib, const QStringList& files,
                   const QByteArray& status = "ii ");
/// GNOME Shell's usage file with each desktop file ID last seen at its time.
QString gnomeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen);
/// KDE's activity manager database (in WAL mode, as the daemon keeps it) with each resource
/// ("applications:org.kde.dolphin.desktop") last updated at its time, once per activity given.
QString kdeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen);

} // namespace LinuxFixtures

} // namespace tidora::test
