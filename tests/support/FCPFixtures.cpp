// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FCPFixtures.h"

namespace tidora::test {

// Fills a library folder in the test home with media, cache and render files of a chosen size.
// Each function adds its own subfolder to root; the media and originals folders are made even when
// names is empty.
void fcpMedia(TestHome& h, const QString& root, FCPKind kind, const QStringList& names, qint64 bytes)
{
    const QString folder = root + QLatin1Char('/') + FCPKinds::folder(kind);
    h.dir(folder);
    for (const QString& name : names)
        h.file(folder + QLatin1Char('/') + name, bytes);
}

void fcpOriginals(TestHome& h, const QString& root, const QStringList& names, qint64 bytes)
{
    const QString folder = root + QStringLiteral("/Original Media");
    h.dir(folder);
    for (const QString& name : names)
        h.file(folder + QLatin1Char('/') + name, bytes);
}

void fcpRenderFolders(TestHome& h, const QString& root, int folders, qint64 bytes)
{
    // Two folders give six files: RF-0 and RF-1, each with frame-0 to frame-2.
    for (int i = 0; i < folders; ++i)
        for (int frame = 0; frame < 3; ++frame)
            h.file(root + QStringLiteral("/Render Files/High Quality Media/RF-%1/frame-%2.mov").arg(i).arg(frame),
                   bytes);
}

} // namespace tidora::test
