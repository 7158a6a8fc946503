// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeXml.h"

namespace tidora::SafeXml {

bool declaresNoEntities(QByteArrayView xml)
{
    // Markup is case-sensitive, and every encoding Qt decodes narrow spells it in ASCII.
    return !xml.contains('\0') && !xml.contains(QByteArrayView("<!ENTITY"));
}

} // namespace tidora::SafeXml
