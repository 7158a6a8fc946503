// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHome.h"

#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace tidora::test {

namespace {
const char* const kEnvVars[] = {
    "HOME",          "XDG_DATA_HOME",   "XDG_CONFIG_HOME",    "XDG_CACHE_HOME",    "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
    "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "FLATPAK_SYSTEM_DIR", "TIDORA_SYSTEM_ROOT"};

plist_t toPlist(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plist_new_uint(uint64_t(v.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(v.toDouble());
    case QMetaType::QDateTime: {
        // Property-list dates count from 2001-01-01 00:00 UTC.
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - 978307200000LL;
        const qint64 sec = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        return plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t a = plist_new_array();
        for (const QVariant& item : v.toList())
            plist_array_append_item(a, toPlist(item));
        return a;
    }
    case QMetaType::QVariantMap: {
        plist_t d = plist_new_dict();
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            plist_dict_set_item(d, it.key().toUtf8().constData(), toPlist(it.value()));
        return d;
    }
    default:
        return plist_new_string(v.toString().toUtf8().constData());
    }
}
} // namespace

namespace {
QString freshHomeIn(const QString& parent)
{
    return QDir::cleanPath(parent + QStringLiteral("/home-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
}

QString ordinaryUserParent()
{
    QString why;
    const QString root = ordinaryUserRoot(&why);
    EXPECT_FALSE(root.isEmpty()) << why.toStdString();
    return root.isEmpty() ? QStringLiteral(TIDORA_TEST_ROOT) : root;
}
} // namespace

TestHome::TestHome() : m_root(freshHomeIn(QStringLiteral(TIDORA_TEST_ROOT)))
{
    QDir().mkpath(m_root);
    pointEnvironment();
}

TestHome::TestHome(ForOrdinaryUser) : m_root(freshHomeIn(ordinaryUserParent()))
{
    QDir().mkpath(m_root);
    pointEnvironment();
}

TestHome::TestHome(const QString& fixedPath, bool pointEnv) : m_root(QDir::cleanPath(fixedPath)), m_owned(false)
{
    QDir().mkpath(m_root);
    if (pointEnv)
        pointEnvironment();
}

void TestHome::pointEnvironment()
{
    for (const char* var : kEnvVars)
        m_savedEnv.insert(var, qEnvironmentVariableIsSet(var) ? std::optional(qgetenv(var)) : std::nullopt);
    qputenv("HOME", QFile::encodeName(m_root));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir(QStringLiteral(".local/share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir(QStringLiteral(".config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir(QStringLiteral(".cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir(QStringLiteral(".local/state"))));
    m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tidora-run-XXXXXX"));
    const QString runtime = m_runtime->path();
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The system's applications too: a test sees the packages, Flatpaks and snaps it made itself.
    const QString system = m_root + QStringLiteral("/.system");
    qputenv("TIDORA_SYSTEM_ROOT", QFile::encodeName(system));
    qunsetenv("FLATPAK_SYSTEM_DIR");
    m_pointed = true;
}

TestHome::~TestHome()
{
    if (m_pointed) {
        for (auto it = m_savedEnv.begin(); it != m_savedEnv.end(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }
    if (!m_owned)
        return;
    // Give every folder its write and search bits back so the whole tree can go.
    const QByteArray cmd = "chmod -R u+rwX " + QFile::encodeName(m_root) + " 2>/dev/null";
    if (std::system(cmd.constData()) != 0) { /* best effort */
    }
    QDir(m_root).removeRecursively();
}

QString TestHome::path(const QString& rel) const
{
    return rel.isEmpty() ? m_root : QDir::cleanPath(m_root + QLatin1Char('/') + rel);
}

QString TestHome::dir(const QString& rel)
{
    const QString p = path(rel);
    QDir().mkpath(p);
    return p;
}

QString TestHome::file(const QString& rel, qint64 bytes, char fill)
{
    return file(rel, QByteArray(bytes, fill));
}

QString TestHome::file(const QString& rel, const QByteArray& content)
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(content);
        f.flush();
        ::fsync(f.handle());
    }
    return p;
}

QString TestHome::symlink(const QString& rel, const QString& target)
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    QFile::remove(p);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()) != 0)
        qWarning("symlink failed for %s", qPrintable(p));
    return p;
}

QString TestHome::hardlink(const QString& rel, const QString& existingRel)
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    if (::link(QFile::encodeName(path(existingRel)).constData(), QFile::encodeName(p).constData()) != 0)
        qWarning("link failed for %s", qPrintable(p));
    return p;
}

QString TestHome::unreadableDir(const QString& rel)
{
    const QString p = dir(rel);
    ::chmod(QFile::encodeName(p).constData(), 0);
    return p;
}

void TestHome::setTimes(const QString& rel, const QDateTime& modified, std::optional<QDateTime> accessed)
{
    const QDateTime a = accessed.value_or(modified);
    struct timespec ts[2];
    ts[0].tv_sec = a.toSecsSinceEpoch();
    ts[0].tv_nsec = (a.toMSecsSinceEpoch() % 1000) * 1000000;
    ts[1].tv_sec = modified.toSecsSinceEpoch();
    ts[1].tv_nsec = (modified.toMSecsSinceEpoch() % 1000) * 1000000;
    ::utimensat(AT_FDCWD, QFile::encodeName(path(rel)).constData(), ts, AT_SYMLINK_NOFOLLOW);
}

void TestHome::userDirs(const QList<std::pair<QString, QString>>& dirs)
{
    QByteArray text = "# This file is written by xdg-user-dirs-update\n";
    for (const auto& [key, folder] : dirs) {
        text += "XDG_" + key.toUtf8() + "_DIR=\"$HOME/" + folder.toUtf8() + "\"\n";
        dir(folder);
    }
    file(QStringLiteral(".config/user-dirs.dirs"), text);
}

QList<std::pair<QString, QString>> TestHome::frenchDirs()
{
    return {{QStringLiteral("DESKTOP"), QStringLiteral("Bureau")},
            {QStringLiteral("DOWNLOAD"), QStringLiteral("Téléchargements")},
            {QStringLiteral("TEMPLATES"), QStringLiteral("Modèles")},
            {QStringLiteral("PUBLICSHARE"), QStringLiteral("Public")},
            {QStringLiteral("DOCUMENTS"), QStringLiteral("Documents")},
            {QStringLiteral("MUSIC"), QStringLiteral("Musique")},
            {QStringLiteral("PICTURES"), QStringLiteral("Images")},
            {QStringLiteral("VIDEOS"), QStringLiteral("Vidéos")}};
}

QString TestHome::plist(const QString& rel, const QVariantMap& content, bool binary)
{
    plist_t root = toPlist(content);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    const QString p = file(rel, QByteArray(bytes, int(length)));
    free(bytes);
    plist_free(root);
    return p;
}

QString TestHome::app(const QString& rel, const QString& bundleId, const QString& name, const QString& version,
                      qint64 bytes, const QByteArray& icns)
{
    const QString appName = name.isEmpty() ? QFileInfo(rel).completeBaseName() : name;
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), bundleId},
                     {QStringLiteral("CFBundleName"), appName},
                     {QStringLiteral("CFBundleExecutable"), appName},
                     {QStringLiteral("CFBundleShortVersionString"), version},
                     {QStringLiteral("CFBundleVersion"), version},
                     {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}};
    if (!icns.isEmpty()) {
        info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon"));
        file(rel + QStringLiteral("/Contents/Resources/AppIcon.icns"), icns);
    }
    plist(rel + QStringLiteral("/Contents/Info.plist"), info);
    file(rel + QStringLiteral("/Contents/MacOS/") + appName, bytes, '\x7f');
    QFile::setPermissions(path(rel + QStringLiteral("/Contents/MacOS/") + appName),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path(rel);
}

FakeTools::FakeTools() : m_oldPath(qgetenv("PATH"))
{
    qputenv("PATH", QByteArray(TIDORA_FAKE_BIN) + ':' + m_oldPath);
}

FakeTools::~FakeTools()
{
    qputenv("PATH", m_oldPath);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned permissionsOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

QString trashInfoOf(const QString& trashed)
{
    const QFileInfo fi(trashed);
    return QDir::cleanPath(fi.path() + QStringLiteral("/../info/") + fi.fileName() + QStringLiteral(".trashinfo"));
}

} // namespace tidora::test
