// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tidora {

/// What the Debian package database says, from one run of `dpkg-query -W` (through the tool runner):
/// every installed package with its version, size, source package and dependencies, which package
/// owns each desktop entry and each other installed file, which reverse-domain names its files carry,
/// and which packages were removed with their configuration kept. Value type, read-only once made;
/// any thread.
class PackageDatabase {
public:
    struct Package {
        QString name;
        QString version;
        /// Installed-Size, in bytes.
        qint64 bytes = 0;
        /// The source package it was built from.
        QString source;
        /// What it depends on (Pre-Depends and Depends, every alternative), by name.
        QStringList depends;
        bool operator==(const Package&) const = default;
    };

    static constexpr const char* kTool = "dpkg-query";
    /// The fields asked for: one header line per package, then its files, each line starting with a
    /// space.
    static constexpr const char* kFormat = "${binary:Package}\\t${Version}\\t${Installed-Size}\\t${db:Status-Abbrev}\\t"
                                           "${source:Package}\\t${Pre-Depends}, ${Depends}\\n${db-fsys:Files}";

    /// dpkg rewrites it on every install and removal: while it stays the same, so does the answer.
    static constexpr const char* kStatusFile = "/var/lib/dpkg/status";
    /// The file lists of a desktop system run to tens of megabytes; past this the tool is stopped.
    static constexpr qint64 kOutputLimit = 512LL * 1024 * 1024;

    /// Runs the query once; nothing when dpkg-query is absent, fails or outlives `limit`. Blocking.
    static std::optional<PackageDatabase> query(std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The database as the system has it now, shared by every scan of the process: asked of the tool
    /// the first time and again only once dpkg's status file has changed. Kept on disk too, as
    /// `kKeptName` in `keptIn` (Tidora's cache folder), so a later process reads it instead of
    /// asking. Blocking; any thread.
    static std::optional<PackageDatabase> current(const QString& keptIn = {});
    static constexpr const char* kKeptName = "packages.bin";
    /// The database from the query's output. Packages that are not installed (only their
    /// configuration left, or never unpacked) are left out.
    static PackageDatabase parse(const QByteArray& output);

    /// The installed package that owns the desktop entry at `path`; nothing for none.
    std::optional<Package> owner(const QString& path) const;
    /// The installed package that owns the file at `path` (a program, a desktop entry); nothing for
    /// none. Documentation, manual pages and translations are not kept.
    std::optional<Package> ownerOfFile(const QString& path) const;
    /// `packages` with the packages of the same source that any of them depends on, each once, in
    /// that order: what an application installed as one of them takes on disk (vim with vim-runtime).
    QList<Package> withOwnParts(const QList<Package>& packages) const;
    /// The names of every installed package.
    QStringList names() const;
    /// The packages removed with their configuration files kept ("rc"), by name.
    const QStringList& configOnly() const { return m_configOnly; }
    /// The installed package named `name` (its architecture suffix may be left off).
    std::optional<Package> package(const QString& name) const;
    /// Whether an installed file's name, in lower case, is `id` or begins with `id` and a dot
    /// ("org.gnome.nautilus" for ".../org.gnome.Nautilus.desktop"). `id` in lower case.
    bool knowsId(const QString& id) const;
    qsizetype size() const { return m_packages.size(); }
    bool operator==(const PackageDatabase&) const = default;

    /// What it holds, compact, for keeping on disk.
    QByteArray toBytes() const;
    /// The database `toBytes` made; nothing for bytes it cannot have made (checked by the caller's
    /// checksum, so only bounds and indexes are checked here).
    static std::optional<PackageDatabase> fromBytes(QByteArrayView bytes);

private:
    QList<Package> m_packages;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_desktopOwner;
    /// Owners of the other files, by a 64-bit hash of their path: a full path list would be tens of
    /// megabytes.
    QHash<quint64, qsizetype> m_fileOwner;
    QSet<QString> m_idStems;
    QStringList m_configOnly;
};

/// One answer of `ask`, kept while the status file keeps its identity, size and modification
/// time; an answer that failed, or a status file that cannot be read, is not kept. Callers that
/// come while it asks wait and take the same answer. Any thread.
/// With a file to keep it in, the answer is also written there (atomically), stamped with the status
/// file's identity and the format; a later process whose stamp matches reads it instead of asking.
/// A file that is stale, damaged, cut short, too large or of another format is asked past and
/// written again; a link, FIFO, device or folder in its place is set aside first (OwnFile).
class PackageDatabaseCache {
public:
    using Ask = std::function<std::optional<PackageDatabase>()>;
    /// Raised whenever the kept file's layout or meaning changes.
    static constexpr quint32 kKeptFormat = 2;
    /// Far above what a system's package database takes (a few MB); a larger kept file is not one
    /// Tidora wrote, and is asked past unread.
    static constexpr qint64 kKeptLimit = 64LL * 1024 * 1024;

    PackageDatabaseCache(QString statusFile, Ask ask);
    /// `keptFile`: the file to keep the answer in (empty: memory only).
    std::optional<PackageDatabase> get(const QString& keptFile = {});

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedSeconds = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> stamp() const;
    static std::optional<PackageDatabase> read(const QString& file, const Stamp& stamp);
    static void write(const QString& file, const Stamp& stamp, const PackageDatabase& db);

    const QString m_statusFile;
    const Ask m_ask;
    std::mutex m_mutex;
    std::optional<Stamp> m_stamp;
    std::optional<PackageDatabase> m_kept;
};

} // namespace tidora
