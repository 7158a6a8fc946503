#include "platform/PackageDatabase.h"

#include "platform/ToolRunner.h"

#include <QFile>
#include <sys/stat.h>

namespace tidora {

namespace {

// Reverse-domain file names start with a short lower-case domain part ("org", "com", "io").
bool startsLikeDomain(QStringView lower)
{
    const qsizetype dot = lower.indexOf(QLatin1Char('.'));
    if (dot < 2 || dot > 4)
        return false;
    for (qsizetype i = 0; i < dot; ++i)
        if (lower[i] < QLatin1Char('a') || lower[i] > QLatin1Char('z'))
            return false;
    return true;
}

// The same test on a file name's bytes, before any text is made of it: most installed files (libraries,
// documentation) fail it at once. A name with other than ASCII before its first dot passes, as its
// lower-case form may still be ASCII.
bool mayStartLikeDomain(QByteArrayView name)
{
    for (qsizetype i = 0; i < name.size() && i <= 4; ++i) {
        const char c = name[i];
        if (c == '.')
            return i >= 2;
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return false;
}

} // namespace

std::optional<PackageDatabase> PackageDatabase::query(std::chrono::milliseconds limit)
{
    const auto out = ToolRunner::output(
        QString::fromLatin1(kTool),
        {QStringLiteral("-W"), QStringLiteral("--showformat=") + QString::fromLatin1(kFormat)}, limit, kOutputLimit);
    if (!out)
        return std::nullopt;
    return parse(*out);
}

std::optional<PackageDatabase> PackageDatabase::current()
{
    static PackageDatabaseCache cache(QString::fromLatin1(kStatusFile), [] { return query(); });
    return cache.get();
}

PackageDatabaseCache::PackageDatabaseCache(QString statusFile, Ask ask)
    : m_statusFile(std::move(statusFile)), m_ask(std::move(ask))
{
}

std::optional<PackageDatabaseCache::Stamp> PackageDatabaseCache::stamp() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_statusFile).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                 qint64(st.st_mtim.tv_nsec)};
}

std::optional<PackageDatabase> PackageDatabaseCache::get()
{
    const std::lock_guard lock(m_mutex);
    // Taken before asking: a change made while the tool runs makes the next call ask again.
    const std::optional<Stamp> now = stamp();
    if (now && m_stamp == now)
        return m_kept;
    m_stamp.reset();
    m_kept = m_ask ? m_ask() : std::nullopt;
    if (now && m_kept)
        m_stamp = now;
    return m_kept;
}

PackageDatabase PackageDatabase::parse(const QByteArray& output)
{
    PackageDatabase db;
    qsizetype current = -1;
    for (qsizetype from = 0; from < output.size();) {
        qsizetype end = output.indexOf('\n', from);
        if (end < 0)
            end = output.size();
        const QByteArrayView line(output.constData() + from, end - from);
        from = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() != ' ') {
            current = -1;
            const QList<QByteArray> fields = line.toByteArray().split('\t');
            if (fields.size() < 4)
                continue;
            // The status's second letter: only "not installed" and "configuration files only" mean
            // the package's files are gone.
            const QByteArray& status = fields[3];
            if (status.size() < 2 || status[1] == 'n' || status[1] == 'c')
                continue;
            Package p;
            p.name = QString::fromUtf8(fields[0]);
            p.version = QString::fromUtf8(fields[1]);
            p.bytes = fields[2].trimmed().toLongLong() * 1024;
            current = db.m_packages.size();
            db.m_packages << p;
            db.m_byName.insert(p.name, current);
            if (const qsizetype colon = p.name.indexOf(QLatin1Char(':')); colon > 0)
                db.m_byName.insert(p.name.left(colon), current);
            continue;
        }
        if (current < 0)
            continue;
        const QByteArrayView path = line.trimmed();
        if (path.endsWith(".desktop"))
            db.m_desktopOwner.insert(QString::fromUtf8(path), current);
        const QByteArrayView name = path.sliced(path.lastIndexOf('/') + 1);
        if (!mayStartLikeDomain(name))
            continue;
        const QString lower = QString::fromUtf8(name).toLower();
        if (!startsLikeDomain(lower))
            continue;
        for (qsizetype dot = lower.indexOf(QLatin1Char('.')); dot >= 0; dot = lower.indexOf(QLatin1Char('.'), dot + 1))
            db.m_idStems.insert(lower.left(dot));
        db.m_idStems.insert(lower);
    }
    return db;
}

std::optional<PackageDatabase::Package> PackageDatabase::owner(const QString& path) const
{
    const auto it = m_desktopOwner.constFind(path);
    return it == m_desktopOwner.cend() ? std::nullopt : std::optional(m_packages.at(*it));
}

std::optional<PackageDatabase::Package> PackageDatabase::package(const QString& name) const
{
    const auto it = m_byName.constFind(name);
    return it == m_byName.cend() ? std::nullopt : std::optional(m_packages.at(*it));
}

bool PackageDatabase::knowsId(const QString& id) const
{
    return !id.isEmpty() && m_idStems.contains(id);
}

} // namespace tidora
