#include "app/MessageSheet.h"

#include "features/settings/SheetHost.h"
#include "ui/MessageCard.h"

namespace tidora::MessageSheet {

SheetHost* open(MessageCard* card, QWidget* window)
{
    auto* sheet = new SheetHost(card, window);
    sheet->setWindowTitle(QStringLiteral("Tidora"));
    QObject::connect(card, &MessageCard::dismissRequested, sheet, &QDialog::accept);
    sheet->open();
    return sheet;
}

} // namespace tidora::MessageSheet
