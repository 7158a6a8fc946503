// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

namespace tidora {

/// Handing XML that other programs wrote (AppStream metainfo) to QXmlStreamReader only when it can
/// read as no more than its own size. Stateless; any thread.
namespace SafeXml {

/// Whether `xml` declares no entity, so every reference in it is one of the five XML predefines or a
/// character, and the reader's text stays within the file's size. Qt bounds what one entity expands
/// to, not how often it is referenced: a few kilobytes that declare one grow past any memory, inside
/// the document type itself too, before the reader returns a token. A text in a wide encoding (any
/// NUL byte) is refused as well, as a declaration could hide in it; AppStream files are UTF-8.
bool declaresNoEntities(QByteArrayView xml);

} // namespace SafeXml

} // namespace tidora
