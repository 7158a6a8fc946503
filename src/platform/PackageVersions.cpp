// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PackageVersions.h"

#include <QRegularExpression>

namespace tidora::PackageVersions {

namespace {
// Debian's rule for package names: a .deb named otherwise is not looked up.
bool isPackageName(const QString& name)
{
    // Static, so the pattern is compiled only once. The trailing + demands a second character, so
    // a one-letter name fails.
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    return shape.match(name).hasMatch();
}
} // namespace

QHash<QString, QString> installed(const QStringList& packages, const std::optional<PackageDatabase>& db)
{
    QHash<QString, QString> versions;
    if (!db)
        return versions;
    // Keyed by the name as asked, not by package->name, which may carry an architecture suffix.
    for (const QString& name : packages)
        if (const auto package = db->package(name))
            versions.insert(name, package->version);
    return versions;
}

QString withoutEpoch(const QString& version)
{
    const qsizetype colon = version.indexOf(QLatin1Char(':'));
    // No colon gives -1 and a leading one gives 0; neither leaves an epoch to strip.
    if (colon <= 0)
        return version;
    for (qsizetype i = 0; i < colon; ++i)
        if (!version.at(i).isDigit())
            return version;
    return version.mid(colon + 1);
}

QString debPackage(const QString& fileName)
{
    if (!fileName.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive))
        return {};
    const QString package = fileName.section(QLatin1Char('_'), 0, 0);
    // Without an underscore, section() returns the whole name, so equality means no version part:
    // "code.deb" gives an empty string.
    return package != fileName && isPackageName(package) ? package : QString();
}

} // namespace tidora::PackageVersions
