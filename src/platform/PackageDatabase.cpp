// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PackageDatabase.h"

#include "platform/OwnFile.h"
#include "platform/ToolRunner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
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

// Little-endian numbers and length-prefixed UTF-8, written and read back with every bound checked.
class Writer {
public:
    template <typename T> void number(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        m_bytes.append(b, sizeof b);
    }
    void text(const QString& t)
    {
        const QByteArray u = t.toUtf8();
        number(quint32(u.size()));
        m_bytes.append(u);
    }
    void raw(QByteArrayView b) { m_bytes.append(b); }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    template <typename T> std::optional<T> number()
    {
        if (m_bytes.size() - m_at < qsizetype(sizeof(T)))
            return std::nullopt;
        const T v = qFromLittleEndian<T>(m_bytes.data() + m_at);
        m_at += sizeof(T);
        return v;
    }
    std::optional<QByteArrayView> raw(qint64 size)
    {
        if (size < 0 || m_bytes.size() - m_at < size)
            return std::nullopt;
        const QByteArrayView v = m_bytes.sliced(m_at, size);
        m_at += size;
        return v;
    }
    std::optional<QString> text()
    {
        const auto size = number<quint32>();
        const auto bytes = size ? raw(*size) : std::nullopt;
        return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// FNV-1a: stable across processes and versions, as the kept file outlives both.
quint64 pathHash(QByteArrayView path)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : path) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Files no launcher starts and no application is measured by: most of a system's file list.
bool worthOwning(QByteArrayView path)
{
    for (const char* skip : {"/usr/share/doc/", "/usr/share/man/", "/usr/share/locale/", "/usr/share/help/",
                             "/usr/share/info/", "/usr/share/icons/", "/usr/include/", "/usr/share/lintian/"})
        if (path.startsWith(skip))
            return false;
    return !path.endsWith('/') && path != "/.";
}

QStringList dependencyNames(QByteArrayView field)
{
    QStringList names;
    for (const QByteArray& part : field.toByteArray().split(',')) {
        for (const QByteArray& alternative : part.split('|')) {
            QByteArray name = alternative.trimmed();
            if (const qsizetype space = name.indexOf(' '); space >= 0)
                name.truncate(space);
            if (const qsizetype paren = name.indexOf('('); paren >= 0)
                name.truncate(paren);
            if (const qsizetype colon = name.indexOf(':'); colon >= 0)
                name.truncate(colon);
            if (!name.isEmpty() && !names.contains(QString::fromUtf8(name)))
                names << QString::fromUtf8(name);
        }
    }
    return names;
}

constexpr char kMagic[8] = {'T', 'i', 'd', 'o', 'r', 'a', 'P', 'D'};
constexpr auto kChecksum = QCryptographicHash::Sha256;

} // namespace

QByteArray PackageDatabase::toBytes() const
{
    Writer w;
    w.number(quint32(m_packages.size()));
    for (const Package& p : m_packages) {
        w.text(p.name);
        w.text(p.version);
        w.number(qint64(p.bytes));
        w.text(p.source);
        w.text(p.depends.join(QLatin1Char(' ')));
    }
    w.number(quint32(m_desktopOwner.size()));
    for (auto it = m_desktopOwner.cbegin(); it != m_desktopOwner.cend(); ++it) {
        w.text(it.key());
        w.number(quint32(it.value()));
    }
    w.number(quint32(m_idStems.size()));
    for (const QString& stem : m_idStems)
        w.text(stem);
    w.number(quint32(m_fileOwner.size()));
    for (auto it = m_fileOwner.cbegin(); it != m_fileOwner.cend(); ++it) {
        w.number(quint64(it.key()));
        w.number(quint32(it.value()));
    }
    w.number(quint32(m_configOnly.size()));
    for (const QString& name : m_configOnly)
        w.text(name);
    return std::move(w.bytes());
}

std::optional<PackageDatabase> PackageDatabase::fromBytes(QByteArrayView bytes)
{
    Reader r(bytes);
    PackageDatabase db;
    const auto packages = r.number<quint32>();
    if (!packages)
        return std::nullopt;
    for (quint32 i = 0; i < *packages; ++i) {
        auto name = r.text();
        auto version = r.text();
        const auto size = r.number<qint64>();
        auto source = r.text();
        const auto depends = r.text();
        if (!name || !version || !size || !source || !depends)
            return std::nullopt;
        // Indexed as `parse` does, so the same names lead to the same packages.
        const qsizetype index = db.m_packages.size();
        db.m_byName.insert(*name, index);
        if (const qsizetype colon = name->indexOf(QLatin1Char(':')); colon > 0)
            db.m_byName.insert(name->left(colon), index);
        db.m_packages << Package{std::move(*name), std::move(*version), *size, std::move(*source),
                                 depends->split(QLatin1Char(' '), Qt::SkipEmptyParts)};
    }
    const auto owners = r.number<quint32>();
    if (!owners)
        return std::nullopt;
    for (quint32 i = 0; i < *owners; ++i) {
        auto path = r.text();
        const auto index = r.number<quint32>();
        if (!path || !index || *index >= quint32(db.m_packages.size()))
            return std::nullopt;
        db.m_desktopOwner.insert(std::move(*path), qsizetype(*index));
    }
    const auto stems = r.number<quint32>();
    if (!stems)
        return std::nullopt;
    for (quint32 i = 0; i < *stems; ++i) {
        auto stem = r.text();
        if (!stem)
            return std::nullopt;
        db.m_idStems.insert(std::move(*stem));
    }
    const auto files = r.number<quint32>();
    if (!files)
        return std::nullopt;
    for (quint32 i = 0; i < *files; ++i) {
        const auto hash = r.number<quint64>();
        const auto index = r.number<quint32>();
        if (!hash || !index || *index >= quint32(db.m_packages.size()))
            return std::nullopt;
        db.m_fileOwner.insert(*hash, qsizetype(*index));
    }
    const auto removed = r.number<quint32>();
    if (!removed)
        return std::nullopt;
    for (quint32 i = 0; i < *removed; ++i) {
        auto name = r.text();
        if (!name)
            return std::nullopt;
        db.m_configOnly << std::move(*name);
    }
    if (!r.atEnd())
        return std::nullopt;
    return db;
}

std::optional<PackageDatabase> PackageDatabase::query(std::chrono::milliseconds limit)
{
    const auto out = ToolRunner::output(
        QString::fromLatin1(kTool),
        {QStringLiteral("-W"), QStringLiteral("--showformat=") + QString::fromLatin1(kFormat)}, limit, kOutputLimit);
    if (!out)
        return std::nullopt;
    return parse(*out);
}

std::optional<PackageDatabase> PackageDatabase::current(const QString& keptIn)
{
    static PackageDatabaseCache cache(QString::fromLatin1(kStatusFile), [] { return query(); });
    return cache.get(keptIn.isEmpty() ? QString() : keptIn + QLatin1Char('/') + QLatin1String(kKeptName));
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

std::optional<PackageDatabase> PackageDatabaseCache::get(const QString& file)
{
    const std::lock_guard lock(m_mutex);
    // Taken before asking: a change made while the tool runs makes the next call ask again.
    const std::optional<Stamp> now = stamp();
    if (now && m_stamp == now)
        return m_kept;
    m_stamp.reset();
    m_kept.reset();
    if (now && !file.isEmpty())
        m_kept = read(file, *now);
    const bool fromFile = m_kept.has_value();
    if (!fromFile)
        m_kept = m_ask ? m_ask() : std::nullopt;
    if (now && m_kept) {
        m_stamp = now;
        if (!fromFile && !file.isEmpty())
            write(file, *now, *m_kept);
    }
    return m_kept;
}

// The file: a mark, the format, the status file's stamp, then the database's bytes with their
// length and checksum. Anything that does not match is read as no file at all.
// Read as warily as another product's file: whatever else stands in its place is set aside, never
// read or waited on, and the answer is asked for and written anew.
std::optional<PackageDatabase> PackageDatabaseCache::read(const QString& file, const Stamp& stamp)
{
    if (!OwnFile::keepFolder(QFileInfo(file).path()))
        return std::nullopt;
    const auto content = OwnFile::read(file, kKeptLimit);
    if (!content)
        return std::nullopt;
    const QByteArray& bytes = *content;
    Reader r(bytes);
    const auto magic = r.raw(sizeof kMagic);
    if (!magic || *magic != QByteArrayView(kMagic, sizeof kMagic) || r.number<quint32>() != kKeptFormat)
        return std::nullopt;
    const Stamp kept{r.number<quint64>().value_or(0), r.number<quint64>().value_or(0), r.number<qint64>().value_or(-1),
                     r.number<qint64>().value_or(-1), r.number<qint64>().value_or(-1)};
    if (!(kept == stamp))
        return std::nullopt;
    const auto length = r.number<quint64>();
    const auto checksum = r.raw(QCryptographicHash::hashLength(kChecksum));
    const auto payload = length && *length <= quint64(bytes.size()) ? r.raw(qint64(*length)) : std::nullopt;
    if (!checksum || !payload || !r.atEnd() || QCryptographicHash::hash(*payload, kChecksum) != *checksum)
        return std::nullopt;
    return PackageDatabase::fromBytes(*payload);
}

// Written beside the old file and renamed over it, so a reader sees the old file or the new one, and
// nothing is ever written through a link in its place. A folder that cannot be written only costs
// the next process a query.
void PackageDatabaseCache::write(const QString& file, const Stamp& stamp, const PackageDatabase& db)
{
    if (!OwnFile::makeFolder(QFileInfo(file).path()))
        return;
    const QByteArray payload = db.toBytes();
    Writer w;
    w.raw(QByteArrayView(kMagic, sizeof kMagic));
    w.number(kKeptFormat);
    w.number(stamp.device);
    w.number(stamp.inode);
    w.number(stamp.size);
    w.number(stamp.modifiedSeconds);
    w.number(stamp.modifiedNanoseconds);
    w.number(quint64(payload.size()));
    w.raw(QCryptographicHash::hash(payload, kChecksum));
    w.raw(payload);
    OwnFile::write(file, w.bytes());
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
            if (status.size() >= 2 && status[1] == 'c')
                db.m_configOnly << QString::fromUtf8(fields[0]);
            if (status.size() < 2 || status[1] == 'n' || status[1] == 'c')
                continue;
            Package p;
            p.name = QString::fromUtf8(fields[0]);
            p.version = QString::fromUtf8(fields[1]);
            p.bytes = fields[2].trimmed().toLongLong() * 1024;
            p.source = fields.size() > 4 && !fields[4].isEmpty() ? QString::fromUtf8(fields[4]) : p.name;
            if (const qsizetype colon = p.source.indexOf(QLatin1Char(':')); colon > 0)
                p.source.truncate(colon);
            if (fields.size() > 5)
                p.depends = dependencyNames(fields[5]);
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
        else if (worthOwning(path))
            db.m_fileOwner.insert(pathHash(path), current);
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

std::optional<PackageDatabase::Package> PackageDatabase::ownerOfFile(const QString& path) const
{
    if (const auto desktop = owner(path))
        return desktop;
    const auto it = m_fileOwner.constFind(pathHash(QFile::encodeName(path)));
    return it == m_fileOwner.cend() ? std::nullopt : std::optional(m_packages.at(*it));
}

QList<PackageDatabase::Package> PackageDatabase::withOwnParts(const QList<Package>& packages) const
{
    QList<Package> out;
    QSet<QString> seen;
    const auto add = [&](const Package& p) {
        if (!seen.contains(p.name)) {
            seen.insert(p.name);
            out << p;
        }
    };
    for (const Package& p : packages)
        add(p);
    for (const Package& p : packages)
        for (const QString& dependency : p.depends)
            if (const auto part = package(dependency); part && part->source == p.source)
                add(*part);
    return out;
}

QStringList PackageDatabase::names() const
{
    QStringList out;
    out.reserve(m_packages.size());
    for (const Package& p : m_packages)
        out << p.name;
    return out;
}

bool PackageDatabase::knowsId(const QString& id) const
{
    return !id.isEmpty() && m_idStems.contains(id);
}

} // namespace tidora
