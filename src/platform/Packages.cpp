// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Packages.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace tidora::Packages {

namespace {
// Lower case, without the dot. Bundles, plug-in kinds, the media libraries and the document packages
// of Apple's own applications: everything Finder opens as a single item.
constexpr std::string_view kExtensions[] = {
    "app",           "appex",        "bundle",          "framework",   "plugin",
    "kext",          "xpc",          "mdimporter",      "qlgenerator", "saver",
    "prefpane",      "wdgt",         "component",       "vst",         "vst3",
    "aaxplugin",     "fxplug",       "systemextension", "dext",        "photoslibrary",
    "photolibrary",  "musiclibrary", "tvlibrary",       "aplibrary",   "migratedphotolibrary",
    "imovielibrary", "theater",      "fcpbundle",       "fcpxmld",     "logicx",
    "band",          "xcodeproj",    "xcworkspace",     "xcarchive",   "playground",
    "savedstate",    "rtfd",         "pages",           "numbers",     "key",
    "sparsebundle",  "backupbundle", "scptd",           "workflow",
};

bool hasExtension(std::string_view name, std::string_view ext)
{
    // The 2 stands for the dot and at least one character before it: "a.app" (5) passes for "app",
    // while ".app" (4) does not. Checking the size first also keeps the unsigned index from
    // wrapping.
    if (name.size() < ext.size() + 2 || name[name.size() - ext.size() - 1] != '.')
        return false;
    const std::string_view tail = name.substr(name.size() - ext.size());
    // Only the name's ASCII capitals are folded, so `ext` must already be lower case, as in
    // kExtensions.
    return std::equal(tail.begin(), tail.end(), ext.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}
} // namespace

bool isPackageName(std::string_view name)
{
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [name](std::string_view ext) { return hasExtension(name, ext); });
}

bool isPackageName(const QString& name)
{
    // The temporary from toUtf8() lives until the call returns, so the view stays valid
    // throughout.
    return isPackageName(std::string_view(name.toUtf8()));
}

bool isPackage(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    // With no slash, lastIndexOf gives -1 and the whole path is taken as the name. A path ending
    // in a slash leaves an empty name and is no package. Testing the name first spares other paths
    // the stat call.
    if (!isPackageName(std::string_view(native).substr(slash + 1)))
        return false;
    struct stat st {};
    // A regular file named like a package, a dangling link or a failed stat all give false.
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace tidora::Packages
