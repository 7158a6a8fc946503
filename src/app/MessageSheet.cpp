// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MessageSheet.h"

#include "features/settings/SheetHost.h"
#include "ui/MessageCard.h"
#include "ui/SheetLayer.h"

namespace tidora::MessageSheet {

SheetHost* open(MessageCard* card, QWidget* window)
{
    auto* sheet = new SheetHost(card, window);
    sheet->setWindowTitle(QStringLiteral("Tidora"));
    QObject::connect(card, &MessageCard::dismissRequested, sheet, &QDialog::accept);
    SheetLayer::open(sheet);
    return sheet;
}

} // namespace tidora::MessageSheet
