// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "platform/BundleInfo.h"
#include "platform/ToolRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tidora::ExtraScan {

namespace {

// Visible entries, by name; an unreadable folder has none.
QStringList visibleEntries(const QString& folder)
{
    // QDir::System brings in special files and broken links, while names starting with a dot stay
    // out because QDir::Hidden is not set. The order by name also decides which of two equally
    // large installers comes first within a folder.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

QStringList installerFolders()
{
    const QString home = AppPaths::home();
    return {QStringLiteral("/Applications"), QDir::cleanPath(home + QStringLiteral("/Applications")),
            UserFolders::current().downloads};
}

QString firmwareParent()
{
    return QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library/iTunes"));
}

// Gathers the app bundles directly inside each folder, then the firmware files one level below the
// firmware folder, and sorts both kinds together. A folder passed twice would list its installers
// twice.
QList<BigInstaller> installers(const QStringList& folders, const QString& firmware, ScanSizes* sizes)
{
    QList<BigInstaller> found;
    for (const QString& folder : folders) {
        for (const QString& name : visibleEntries(folder)) {
            if (QFileInfo(name).suffix() != QLatin1String("app"))
                continue;
            const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
            const auto id = BundleInfo::identifier(path);
            // The identifier decides, not the bundle's name: a renamed installer is still found,
            // and a bundle without an identifier is skipped.
            if (!id || !id->startsWith(QLatin1String("com.apple.InstallAssistant")))
                continue;
            found << BigInstaller{path, QString(name).remove(QStringLiteral(".app")), BigInstaller::Kind::macOS,
                                  FS::size(path, sizes)};
        }
    }
    // "iPhone Software Updates" and "iPad Software Updates" both pass, so the device need not be
    // known.
    for (const QString& sub : visibleEntries(firmware)) {
        if (!sub.endsWith(QLatin1String("Software Updates")))
            continue;
        const QString updates = QDir::cleanPath(firmware + QLatin1Char('/') + sub);
        for (const QString& name : visibleEntries(updates)) {
            const QFileInfo info(name);
            if (info.suffix().toLower() != QLatin1String("ipsw"))
                continue;
            const QString path = updates + QLatin1Char('/') + name;
            // Only the last suffix is cut, so dots in a version stay: "Phone_17.1_Restore.ipsw"
            // becomes "Phone_17.1_Restore".
            found << BigInstaller{path, info.completeBaseName(), BigInstaller::Kind::ipsw, FS::size(path, sizes)};
        }
    }
    // Largest first; the stable sort keeps equal sizes in the order found, apps before firmware.
    std::stable_sort(found.begin(), found.end(),
                     [](const BigInstaller& a, const BigInstaller& b) { return a.size > b.size; });
    return found;
}

QList<BigInstaller> installers(ScanSizes* sizes)
{
    return installers(installerFolders(), firmwareParent(), sizes);
}

ToolOutput run(const QString& path, const QStringList& arguments)
{
    const auto result = ToolRunner::run(path, arguments, ToolRunner::kTimeLimit, ToolRunner::Errors::merged);
    if (!result)
        return {};
    return {result->status, QString::fromUtf8(result->output)};
}

// Judges the shape only: "  2024-01-31-093000" is kept without its indent, a heading line is
// dropped, and an impossible date such as 2024-99-99-000000 passes. Repeats and the order of the
// listing are kept.
QStringList parseSnapshotDates(const QString& listing)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{6}$"));
    QStringList dates;
    for (const QString& piece : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only spaces and tabs are trimmed: anything else left on the line makes it no date.
        qsizetype from = 0;
        qsizetype to = piece.size();
        while (from < to && (piece[from] == u' ' || piece[from] == u'\t'))
            ++from;
        while (to > from && (piece[to - 1] == u' ' || piece[to - 1] == u'\t'))
            --to;
        const QString line = piece.mid(from, to - from);
        if (date.match(line).hasMatch())
            dates << line;
    }
    return dates;
}

// Status 0 with no dates gives an empty list, meaning there are none; status 1 with one date still
// gives that date.
std::optional<QStringList> snapshotDates()
{
    const ToolOutput out =
        run(QString::fromLatin1(timeMachineTool), {QStringLiteral("listlocalsnapshotdates"), QStringLiteral("/")});
    QStringList dates = parseSnapshotDates(out.text);
    // Dates count whatever the status; a listing that failed and named none has not looked.
    if (out.status != 0 && dates.isEmpty())
        return std::nullopt;
    return dates;
}

bool thinSnapshots()
{
    const ToolOutput out =
        run(QString::fromLatin1(timeMachineTool), {QStringLiteral("thinlocalsnapshots"), QStringLiteral("/"),
                                                   QStringLiteral("999999999999999"), QStringLiteral("4")});
    return out.status == 0;
}

// A missing figure counts as 0 and the result never goes below 0: 500 important and 300 available
// give 200, while 300 available alone would give -300 and so yields 0.
qint64 purgeable(std::optional<qint64> important, std::optional<qint64> available)
{
    return std::max<qint64>(0, important.value_or(0) - available.value_or(0));
}

std::optional<qint64> purgeableBytes()
{
    return std::nullopt;
}

} // namespace tidora::ExtraScan
