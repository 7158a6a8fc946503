// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

// What the review finds beyond the panes' own parts: a document kept in Documents with a copy in
// Downloads (large enough to be compared), and a device firmware file iTunes left behind.
using tidora::test::TestHome;

namespace {

void review(TestHome& h)
{
    const QByteArray report(3 << 20, 'r');
    h.file(QStringLiteral("Documents/Annual Report 2025.pdf"), report);
    h.file(QStringLiteral("Downloads/Annual Report 2025.pdf"), report);
    h.file(QStringLiteral("Library/iTunes/iPhone Software Updates/iPhone15,2_18.1_22B83_Restore.ipsw"), 24 << 20);
}

const tidora::demo::Register reviewPart("review", review);

} // namespace
