#include "platform/PackageDatabase.h"

#include "platform/ToolRunner.h"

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

} // namespace

std::optional<PackageDatabase> PackageDatabase::query(std::chrono::milliseconds limit)
{
    const auto out = ToolRunner::output(
        QString::fromLatin1(kTool),
        {QStringLiteral("-W"), QStringLiteral("--showformat=") + QString::fromLatin1(kFormat)}, limit);
    if (!out)
        return std::nullopt;
    return parse(*out);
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
        const QString lower = QString::fromUtf8(path.sliced(path.lastIndexOf('/') + 1)).toLower();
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
