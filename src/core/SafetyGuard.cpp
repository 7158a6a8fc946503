// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyGuard.h"

#include "core/AppPaths.h"
#include "platform/BundleInfo.h"
#include "platform/LinuxPlaces.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

// Decides whether one path may go to the Trash and gives a short reason when it may not.
// blockReason() first refuses undecodable names and parent steps, then normalizes the path and
// runs its rules in order; the first refusal ends the check. The rules compare the path with the
// lists in Places by text, so both sides must have their links resolved, which is why the home and
// the path's parent go through resolveExisting(). Bundle identifiers are read from disk at the
// very end, once the rules on the path alone have passed.
Q_LOGGING_CATEGORY(lcGuard, "tidora.guard")

namespace tidora::SafetyGuard {

namespace {

QString resolved(const char* raw)
{
    // With a null second argument realpath allocates the result, so it has to be freed here; it
    // fails when a part of the path doesn't exist, which callers see as an empty string.
    char* r = ::realpath(raw, nullptr);
    if (!r)
        return {};
    const QString out = QFile::decodeName(r);
    free(r);
    return out;
}

// Resolves the links of the longest part of `dir` that exists and keeps the rest as written.
QString resolveExisting(const QString& dir)
{
    // With /home/u linked to /data/u and no folder "a" in it, /home/u/a/b fails twice, moving "/b"
    // and then "/a" to the tail, until /home/u resolves and the result is /data/u/a/b.
    QString head = dir;
    QString tail;
    for (;;) {
        const QString real = resolved(QFile::encodeName(head).constData());
        if (!real.isEmpty())
            return QDir::cleanPath(real + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        // Nothing below the root resolved, so the text is returned unchanged.
        if (slash <= 0)
            return dir;
        tail.prepend(head.mid(slash));
        head.truncate(slash);
    }
}

QStringList componentsOf(const QString& p)
{
    // The root counts as a component of its own: /home/u gives "/", "home", "u", three parts. The
    // part counts in the rules rely on this.
    QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (p.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

bool isInsideOrAt(const QString& p, const QString& folder)
{
    // The added slash keeps /usr from matching a sibling such as /usrdata.
    return p == folder || p.startsWith(folder + QLatin1Char('/'));
}

// A ".." step walks up through whatever link precedes it in the kernel but disappears when the text
// is cleaned, so the two would judge different items: such a path is refused outright.
bool hasParentStep(const QString& raw)
{
    return raw == QLatin1String("..") || raw.startsWith(QLatin1String("../")) || raw.contains(QLatin1String("/../")) ||
           raw.endsWith(QLatin1String("/.."));
}

// Any Trash folder of any volume: .Trash, .Trash-<uid> and macOS's .Trashes.
std::optional<QString> trashComponent(const QStringList& parts)
{
    QString prefix;
    for (const QString& c : parts) {
        if (c == QLatin1String("/"))
            prefix = c;
        else
            prefix = prefix.endsWith(QLatin1Char('/')) ? QString(prefix + c) : QString(prefix + QLatin1Char('/') + c);
        if (c == QLatin1String(".Trash") || c == QLatin1String(".Trashes"))
            return prefix;
        if (c.startsWith(QLatin1String(".Trash-"))) {
            bool digits = false;
            // The text after the seven characters of ".Trash-" must be a number: ".Trash-1000"
            // matches, ".Trash-old" is an ordinary folder.
            c.mid(7).toUInt(&digits);
            if (digits)
                return prefix;
        }
    }
    return std::nullopt;
}

const QStringList& templateCategoryFolders()
{
    static const QStringList names{QStringLiteral("Titles.localized"), QStringLiteral("Effects.localized"),
                                   QStringLiteral("Generators.localized"), QStringLiteral("Transitions.localized"),
                                   QStringLiteral("Compositions.localized")};
    return names;
}

const QStringList& libraryPackageExtensions()
{
    static const QStringList exts{QStringLiteral("photoslibrary"), QStringLiteral("photolibrary"),
                                  QStringLiteral("musiclibrary"),  QStringLiteral("tvlibrary"),
                                  QStringLiteral("aplibrary"),     QStringLiteral("migratedphotolibrary"),
                                  QStringLiteral("keychain"),      QStringLiteral("keychain-db"),
                                  QStringLiteral("sparsebundle"),  QStringLiteral("backupbundle")};
    return exts;
}

} // namespace

QString homePath()
{
    // Unlike normalized(), this also resolves a link in the last component, since paths below the
    // home have it among their resolved parents and must start with the same text.
    return QDir::cleanPath(resolveExisting(AppPaths::home()));
}

QString normalized(const QString& path)
{
    const QString p = QDir::cleanPath(path);
    if (!p.startsWith(QLatin1Char('/')) || p == QLatin1String("/"))
        return p;
    // Only the parent is resolved; the last component is put back as written, so a link is judged
    // as the link itself.
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash == 0 ? QStringLiteral("/") : resolveExisting(p.left(slash));
    // A root parent is dropped before joining, or /name would become //name.
    QString out = parent == QLatin1String("/") ? p.mid(slash) : parent + p.mid(slash);
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QString ownBundleId()
{
    return QStringLiteral("com.tidora.Tidora");
}

void logKept(const QString& path, const QString& reason)
{
    qCInfo(lcGuard, "guard kept %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
}

std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps)
{
    return blockReason(path, removingApps, Places::current());
}

std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps, const Places& places)
{
    // A name that was not valid UTF-8 decodes to U+FFFD and no longer names the file on disk.
    if (path.contains(QChar::ReplacementCharacter))
        return QStringLiteral("name not valid UTF-8");
    if (hasParentStep(path))
        return QStringLiteral("too shallow");

    const QString p = normalized(path);
    const QString& h = places.home;
    const QStringList parts = componentsOf(p);
    // The protected and forbidden lists are held in NFC, so they are tested against this form; the
    // other rules use the path as it is on disk.
    const QString composed = p.normalized(QString::NormalizationForm_C);

    // 1. Shallow paths.
    if (!p.startsWith(QLatin1Char('/')) || p.contains(QLatin1String("/../")) || parts.size() < 3)
        return QStringLiteral("too shallow");

    // 2. Protected folders and every folder above them.
    for (const QString& f : places.protectedFolders) {
        // Blocks the folder itself and its ancestors, as moving an ancestor would take it along.
        // What lies inside it passes on to the later rules.
        if (composed == f || f.startsWith(composed + QLatin1Char('/')))
            return QStringLiteral("protected folder ") + f;
    }

    // 3. Template category folders.
    if (templateCategoryFolders().contains(parts.last()))
        return QStringLiteral("template category folder");

    // 4. Forbidden zones, and the Trash folders of every volume.
    for (const QString& z : places.forbiddenZones) {
        // Here the contents are blocked too, unlike with the protected folders.
        if (isInsideOrAt(composed, z))
            return QStringLiteral("forbidden zone ") + z;
    }
    if (const auto trash = trashComponent(parts))
        return QStringLiteral("forbidden zone ") + *trash;

    // 5. Library packages.
    for (const QString& c : parts) {
        // Each component is tested, so a file deep inside a library is kept as well as the
        // library, whatever the case of its extension.
        const QString lower = c.toLower();
        for (const QString& ext : libraryPackageExtensions()) {
            if (lower.endsWith(QLatin1Char('.') + ext))
                return QStringLiteral("library package");
        }
    }

    // 6. Place rules.
    if (p.startsWith(h + QLatin1Char('/'))) {
        // For the home /home/u n is 3: an item directly in it has 4 parts, and parts[3] is the
        // first name below the home.
        const qsizetype n = componentsOf(h).size();
        if (parts.size() == n + 1 && parts.last().startsWith(QLatin1Char('.')) && !places.homeLogs.contains(p))
            return QStringLiteral("hidden item in home");
        if (parts.size() == n + 2 && parts[n] == QLatin1String("Library") &&
            (standardLibraryFolders().contains(parts.last()) || parts.last().startsWith(QLatin1String("com.apple."))))
            return QStringLiteral("user Library folder");
    } else if (p.startsWith(QLatin1String("/Applications/"))) {
        // rule 7 decides
    } else if (p.startsWith(QLatin1String("/Library/"))) {
        // /Library/Caches has three parts and stays, while /Library/Caches/x has four and goes on.
        if (parts.size() == 3)
            return QStringLiteral("system Library folder");
    } else if (p.startsWith(QLatin1String("/Users/Shared/")) || p.startsWith(QLatin1String("/Volumes/"))) {
        if (parts.size() == 3)
            return QStringLiteral("volume or shared root");
    } else if (const auto volume = LinuxPlaces::volumeOf(p, places.volumeParents)) {
        // A Linux desktop's volumes, as /Volumes on a Mac: the volume itself stays.
        if (volume->inside.size() == 1)
            return QStringLiteral("volume or shared root");
    } else {
        // The places above are an allow list: a path in none of them is refused.
        return QStringLiteral("outside allowed places");
    }

    // 7. Apple data.
    for (const QString& c : parts) {
        if (!c.startsWith(QLatin1String("com.apple.")) && !c.startsWith(QLatin1String("group.com.apple.")))
            continue;
        const QStringList& exceptions = places.appleCacheExceptions;
        const bool excepted =
            std::any_of(exceptions.begin(), exceptions.end(), [&](const QString& e) { return isInsideOrAt(p, e); });
        // Removing com.apple.dt.Xcode also frees com.apple.dt.Xcode.helper, but not
        // com.apple.dt.XcodeX, because of the added dot. A "group.com.apple." component can't
        // match here.
        const bool removing = std::any_of(removingApps.begin(), removingApps.end(), [&](const QString& a) {
            return a.startsWith(QLatin1String("com.apple.")) && (c == a || c.startsWith(a + QLatin1Char('.')));
        });
        if (!excepted && !removing && !c.startsWith(QLatin1String("com.apple.InstallAssistant")))
            return QStringLiteral("Apple data ") + c;
        // The first Apple component in the path settles this rule; deeper ones aren't looked at.
        break;
    }

    // 8. Inside an application bundle.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        // The last component is left out, so a whole bundle can still be moved while its contents
        // can't be taken out singly.
        if (parts[i].toLower().endsWith(QLatin1String(".app")))
            return QStringLiteral("inside an app bundle");
    }

    // 9. Protected applications.
    if (p.toLower().endsWith(QLatin1String(".app"))) {
        const auto id = BundleInfo::identifier(p);
        if (id && *id == ownBundleId())
            return QStringLiteral("Tidora itself");
        if (id && *id == QLatin1String("com.apple.Safari"))
            return QStringLiteral("built-in Apple app");
    }
    return std::nullopt;
}

} // namespace tidora::SafetyGuard
