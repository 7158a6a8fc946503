#include "platform/PackageVersions.h"

#include "platform/ToolRunner.h"

#include <QRegularExpression>

namespace tidora::PackageVersions {

namespace {
// Debian's rule for package names; anything else (a leading "-" above all) never reaches the tool.
bool isPackageName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    return shape.match(name).hasMatch();
}
} // namespace

QHash<QString, QString> parse(const QByteArray& output)
{
    QHash<QString, QString> versions;
    for (const QString& line : ToolRunner::lines(output)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // "ii": wanted installed, and installed; a package removed but for its settings is not.
        if (fields.size() != 3 || !fields.at(1).startsWith(QLatin1String("ii")) || fields.at(2).isEmpty())
            continue;
        versions.insert(fields.at(0).section(QLatin1Char(':'), 0, 0), fields.at(2));
    }
    return versions;
}

std::optional<QHash<QString, QString>> installed(const QStringList& packages, std::chrono::milliseconds limit)
{
    QStringList names;
    for (const QString& p : packages)
        if (isPackageName(p) && !names.contains(p))
            names << p;
    if (names.isEmpty())
        return QHash<QString, QString>();
    // Unknown names make it exit 1 after listing the known ones: the output counts either way.
    const auto result = ToolRunner::run(
        QStringLiteral("dpkg-query"),
        QStringList{QStringLiteral("-W"), QStringLiteral("-f=${binary:Package}\\t${db:Status-Abbrev}\\t${Version}\\n")}
            << names,
        limit);
    if (!result)
        return std::nullopt;
    return parse(result->output);
}

QString debPackage(const QString& fileName)
{
    if (!fileName.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive))
        return {};
    const QString package = fileName.section(QLatin1Char('_'), 0, 0);
    return package != fileName && isPackageName(package) ? package : QString();
}

} // namespace tidora::PackageVersions
