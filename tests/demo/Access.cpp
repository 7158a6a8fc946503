// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

// A Mail folder that cannot be listed, so the sample home shows what missing full disk access
// looks like (the access card on the overview, the guide on first start). Named to come after
// the parts that fill the Library, since nothing can be written into the folder afterwards.
static tidora::demo::Register accessPart("unreadable-mail", [](tidora::test::TestHome& h) {
    h.file(QStringLiteral("Library/Mail/V10/MailData/Envelope Index"), 64 << 10);
    h.unreadableDir(QStringLiteral("Library/Mail"));
});
