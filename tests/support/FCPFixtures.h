// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPKind.h"
#include "support/TestHome.h"

#include <QStringList>

namespace tidora::test {

/// Files of a Final Cut library as the application leaves them. `root` is the library bundle or one
/// of its event folders, relative to the home; only the folder names the scan reads are made.

/// Items in the kind's cache folder of `root`, each `bytes` of real data.
void fcpMedia(TestHome& h, const QString& root, FCPKind kind, const QStringList& names, qint64 bytes = 8192);
/// Source files in "Original Media" of `root`.
void fcpOriginals(TestHome& h, const QString& root, const QStringList& names, qint64 bytes = 8192);
/// Render files in three frame folders of `root`, as Final Cut groups them per clip.
void fcpRenderFolders(TestHome& h, const QString& root, int folders, qint64 bytes);

} // namespace tidora::test
