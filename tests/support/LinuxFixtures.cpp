// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LinuxFixtures.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace tidora::test::LinuxFixtures {

namespace {
void makeExecutable(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}
} // namespace

QString appImage(TestHome& h, const QString& rel, qint64 bytes)
{
    QByteArray data("\x7f"
                    "ELF\x02\x01\x01\x00"
                    "AI\x02\x00\x00\x00\x00\x00",
                    16);
    data += QByteArray(qMax<qint64>(0, bytes - data.size()), 'a');
    const QString path = h.file(rel, data);
    makeExecutable(path);
    return path;
}

QString desktopEntry(TestHome& h, const QString& rel, const Keys& keys)
{
    QByteArray text = "[Desktop Entry]\nType=Application\n";
    for (const auto& [key, value] : keys)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return h.file(rel, text);
}

QString program(TestHome& h, const QString& rel, qint64 bytes)
{
    const QString path = h.file(rel, bytes);
    makeExecutable(path);
    return path;
}

QString flatpak(TestHome& h, const QString& root, const QString& id, const QString& name, const QString& version,
                qint64 bytes, const QString& command)
{
    const QString app = root + QStringLiteral("/app/") + id;
    const QString deploy = app + QStringLiteral("/x86_64/stable/0a1b2c3d");
    h.file(deploy + QStringLiteral("/metadata"),
           QStringLiteral("[Application]\nname=%1\nruntime=org.freedesktop.Platform/x86_64/23.08\ncommand=%2\n")
               .arg(id, command)
               .toUtf8());
    program(h, deploy + QStringLiteral("/files/bin/") + command, bytes);
    h.file(deploy + QStringLiteral("/files/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
           QStringLiteral("<?xml version=\"1.0\"?>\n<component type=\"desktop-application\">\n  <id>%1</id>\n"
                          "  <releases>\n    <release version=\"%2\" date=\"2024-03-01\"/>\n"
                          "    <release version=\"0.1\" date=\"2020-01-01\"/>\n  </releases>\n</component>\n")
               .arg(id, version)
               .toUtf8());
    h.symlink(app + QStringLiteral("/x86_64/stable/active"), QStringLiteral("0a1b2c3d"));
    h.symlink(app + QStringLiteral("/current"), QStringLiteral("x86_64/stable"));
    desktopEntry(h, root + QStringLiteral("/exports/share/applications/") + id + QStringLiteral(".desktop"),
                 {{QStringLiteral("Name"), name},
                  {QStringLiteral("Exec"), QStringLiteral("/usr/bin/flatpak run --branch=stable --arch=x86_64 ") + id},
                  {QStringLiteral("Icon"), id},
                  {QStringLiteral("X-Flatpak"), id}});
    return h.path(app);
}

QString snap(TestHome& h, const QString& name, const QString& displayName, const QString& version,
             const QString& revision, qint64 bytes)
{
    const QString mount = QStringLiteral(".system/snap/") + name;
    h.file(mount + QLatin1Char('/') + revision + QStringLiteral("/meta/snap.yaml"),
           QStringLiteral("name: %1\nversion: '%2'\nsummary: A snap\napps:\n  %1:\n    command: bin/%1\n")
               .arg(name, version)
               .toUtf8());
    h.symlink(mount + QStringLiteral("/current"), revision);
    h.file(QStringLiteral(".system/var/lib/snapd/snaps/%1_%2.snap").arg(name, revision), bytes);
    desktopEntry(h, QStringLiteral(".system/var/lib/snapd/desktop/applications/%1_%1.desktop").arg(name),
                 {{QStringLiteral("Name"), displayName},
                  {QStringLiteral("Exec"), QStringLiteral("env BAMF_DESKTOP_FILE_HINT=x /snap/bin/") + name},
                  {QStringLiteral("X-SnapInstanceName"), name}});
    return h.path(mount);
}

QByteArray package(const QString& name, const QString& version, qint64 kib, const QStringList& files,
                   const QByteArray& status, const QString& source, const QStringList& depends)
{
    QByteArray out = name.toUtf8() + '\t' + version.toUtf8() + '\t' + QByteArray::number(kib) + '\t' + status + '\t' +
                     (source.isEmpty() ? name : source).toUtf8() + '\t' + depends.join(QStringLiteral(", ")).toUtf8() +
                     '\n';
    for (const QString& file : files)
        out += ' ' + QFile::encodeName(file) + '\n';
    return out;
}

QString gnomeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<application-state>\n  <context id=\"\">\n";
    for (const auto& [id, when] : seen)
        xml += "    <application id=\"" + id.toUtf8() + "\" open-window-count=\"0\" score=\"7\" last-seen=\"" +
               QByteArray::number(when.toSecsSinceEpoch()) + "\"/>\n";
    xml += "  </context>\n</application-state>\n";
    return h.file(QStringLiteral(".local/share/gnome-shell/application_state"), xml);
}

QString kdeUsage(TestHome& h, const QList<QPair<QString, QDateTime>>& seen)
{
    h.dir(QStringLiteral(".local/share/kactivitymanagerd/resources"));
    const QString path = h.path(QStringLiteral(".local/share/kactivitymanagerd/resources/database"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    QByteArray sql = "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE ResourceScoreCache (usedActivity TEXT, initiatingAgent TEXT, "
                     "targettedResource TEXT, scoreType INTEGER, cachedScore FLOAT, firstUpdate INTEGER, "
                     "lastUpdate INTEGER, PRIMARY KEY(usedActivity, initiatingAgent, targettedResource));";
    int activity = 0;
    for (const auto& [resource, when] : seen)
        sql += "INSERT INTO ResourceScoreCache VALUES ('activity" + QByteArray::number(++activity) +
               "', 'org.kde.plasma.kickoff', '" + resource.toUtf8() + "', 0, 1.5, 1, " +
               QByteArray::number(when.toSecsSinceEpoch()) + ");";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace tidora::test::LinuxFixtures

namespace tidora::test {

namespace fx = LinuxFixtures;

LinuxDistroHome::LinuxDistroHome(TestHome& home, Distro distro) : m_h(home), m_distro(distro)
{
    m_h.dir(QStringLiteral(".system/usr/share/applications"));
    m_h.dir(QStringLiteral(".system/usr/bin"));
}

const char* LinuxDistroHome::name(Distro distro)
{
    switch (distro) {
    case Distro::debian:
        return "debian";
    case Distro::ubuntu:
        return "ubuntu";
    case Distro::fedora:
        return "fedora";
    case Distro::arch:
        return "arch";
    }
    return "?";
}

QString LinuxDistroHome::snapMount() const
{
    return hasDpkg() ? QStringLiteral(".system/snap") : QStringLiteral(".system/var/lib/snapd/snap");
}

QString LinuxDistroHome::adminBin() const
{
    return m_distro == Distro::arch ? QStringLiteral("/usr/bin") : QStringLiteral("/usr/sbin");
}

QString LinuxDistroHome::steamBin() const
{
    return hasDpkg() ? QStringLiteral("/usr/games") : QStringLiteral("/usr/bin");
}

QString LinuxDistroHome::installation(Installation where)
{
    switch (where) {
    case Installation::user:
        return QStringLiteral(".local/share/flatpak");
    case Installation::system:
        return QStringLiteral(".system/var/lib/flatpak");
    case Installation::extra:
        m_h.file(QStringLiteral(".system/etc/flatpak/installations.d/extra.conf"),
                 QByteArray("[Installation \"extra\"]\nPath=/var/lib/flatpak-extra\nDisplayName=Extra\n"
                            "StorageType=harddisk\n"));
        return QStringLiteral(".system/var/lib/flatpak-extra");
    }
    return {};
}

QString LinuxDistroHome::package(const QString& name, const QString& desktopId, const fx::Keys& keys,
                                 const QString& program, qint64 kib, const QString& source, const QStringList& depends)
{
    const QString programPath = fx::program(m_h, QStringLiteral(".system") + program);
    const QString entry = fx::desktopEntry(m_h, QStringLiteral(".system/usr/share/applications/") + desktopId, keys);
    if (hasDpkg())
        m_dpkg += fx::package(name, QStringLiteral("1.0-1"), kib, {programPath, entry}, "ii ", source, depends);
    return entry;
}

void LinuxDistroHome::packageLine(const QString& name, qint64 kib, const QStringList& files, const QString& source,
                                  const QStringList& depends)
{
    if (hasDpkg())
        m_dpkg += fx::package(name, QStringLiteral("1.0-1"), kib, files, "ii ", source, depends);
}

void LinuxDistroHome::removedPackage(const QString& name)
{
    if (hasDpkg())
        m_dpkg += fx::package(name, QStringLiteral("1.0-1"), 0, {QStringLiteral("/etc/") + name}, "rc ");
}

QString LinuxDistroHome::snap(const QString& name, const QString& displayName, const QString& version)
{
    const QString revision = QStringLiteral("42");
    const QString mount = snapMount() + QLatin1Char('/') + name;
    m_h.file(mount + QLatin1Char('/') + revision + QStringLiteral("/meta/snap.yaml"),
             QStringLiteral("name: %1\nversion: '%2'\n").arg(name, version).toUtf8());
    m_h.symlink(mount + QStringLiteral("/current"), revision);
    m_h.file(QStringLiteral(".system/var/lib/snapd/snaps/%1_%2.snap").arg(name, revision), 64 * 1024);
    const QString where = mount.mid(qsizetype(qstrlen(".system"))) + QLatin1Char('/') + revision;
    m_h.file(QStringLiteral(".system/etc/systemd/system/snap-%1-%2.mount").arg(name, revision),
             QStringLiteral("[Unit]\nDescription=Mount unit for %1\n[Mount]\nWhat=/var/lib/snapd/snaps/%1_%2.snap\n"
                            "Where=%3\nType=squashfs\n")
                 .arg(name, revision, where)
                 .toUtf8());
    fx::desktopEntry(
        m_h, QStringLiteral(".system/var/lib/snapd/desktop/applications/%1_%1.desktop").arg(name),
        {{QStringLiteral("Name"), displayName},
         {QStringLiteral("Exec"), QStringLiteral("env BAMF_DESKTOP_FILE_HINT=x ") +
                                      mount.mid(qsizetype(qstrlen(".system"))).section(QLatin1Char('/'), 0, -2) +
                                      QStringLiteral("/bin/") + name},
         {QStringLiteral("X-SnapInstanceName"), name}});
    return m_h.path(mount);
}

QString LinuxDistroHome::flatpak(Installation where, const QString& id, const QString& name, const QString& version)
{
    return fx::flatpak(m_h, installation(where), id, name, version);
}

std::optional<PackageDatabase> LinuxDistroHome::packages() const
{
    if (!hasDpkg())
        return std::nullopt;
    return PackageDatabase::parse(m_dpkg);
}

} // namespace tidora::test
