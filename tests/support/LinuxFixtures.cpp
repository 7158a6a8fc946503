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
                   const QByteArray& status)
{
    QByteArray out = name.toUtf8() + '\t' + version.toUtf8() + '\t' + QByteArray::number(kib) + '\t' + status + '\n';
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
