// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ShellCaptureWords.h"

#include "platform/MoCatalog.h"

namespace tidora {

namespace {

// GNOME Shell 44 capitalised "From"; both stay in use.
const QStringList kShotNames{QStringLiteral("Screenshot from %s"), QStringLiteral("Screenshot From %s")};
const QStringList kCastNames{QStringLiteral("Screencast from %d %t.webm"),
                             QStringLiteral("Screencast From %d %t.webm")};
const QString kShotFolder = QStringLiteral("Screenshots");
const QString kCastFolder = QStringLiteral("Screencasts");

} // namespace

ShellCaptureWords ShellCaptureWords::read(const QString& localeRoot)
{
    const auto catalogues = MoCatalog::installed(localeRoot, QStringLiteral("gnome-shell"),
                                                 kShotNames + kCastNames + QStringList{kShotFolder, kCastFolder});
    ShellCaptureWords words;
    for (auto it = catalogues.cbegin(); it != catalogues.cend(); ++it) {
        const MoCatalog::Texts& texts = it.value();
        if (texts.contains(kShotFolder))
            words.screenshotFolders.insert(it.key(), texts.value(kShotFolder));
        if (texts.contains(kCastFolder))
            words.screencastFolders.insert(it.key(), texts.value(kCastFolder));
        for (const QString& id : kShotNames)
            if (texts.contains(id))
                words.screenshotNames << texts.value(id);
        for (const QString& id : kCastNames)
            if (texts.contains(id))
                words.screencastNames << texts.value(id);
    }
    words.screenshotNames.removeDuplicates();
    words.screencastNames.removeDuplicates();
    // One order whatever order the folders were listed in.
    words.screenshotNames.sort();
    words.screencastNames.sort();
    return words;
}

const ShellCaptureWords& ShellCaptureWords::installed()
{
    static const ShellCaptureWords words = read(MoCatalog::systemLocaleRoot());
    return words;
}

} // namespace tidora
