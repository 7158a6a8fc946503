// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateDialogs.h"

#include "app/MessageSheet.h"
#include "core/Localization.h"
#include "features/settings/SheetHost.h"
#include "ui/MessageCard.h"
#include "ui/Palette.h"

#include <QApplication>

namespace tidora::UpdateDialogs {

namespace {
// Fills in the engine's two callbacks with message cards: a question becomes a two-button sheet
// whose answer is passed back through `answer`, and a notice becomes a sheet with one button to
// dismiss it.
MessageCard* card(const QString& text, const QString& confirm, const QString& decline = {})
{
    return new MessageCard(MessageCard::symbolArt(QStringLiteral("arrow.down.circle.fill"), Palette::tint()),
                           QStringLiteral("Tidora"), text, confirm, decline);
}
} // namespace

void attach(UpdateEngine::Options& options)
{
    options.confirm = [](const QString& question, std::function<void(bool)> answer) {
        MessageCard* box = card(question, L("설치하고 다시 열기"), L("나중에"));
        // Closing the sheet any other way (Escape, the window's close) counts as "later".
        auto answered = std::make_shared<bool>(false);
        // Both handlers share the flag, and it is set before `answer` runs, so a rejection that
        // follows the button, even one raised from inside `answer`, does not send the engine a
        // second reply.
        QObject::connect(box, &MessageCard::answered, box, [answered, answer](bool confirmed) {
            *answered = true;
            answer(confirmed);
        });
        SheetHost* sheet = MessageSheet::open(box, QApplication::activeWindow());
        QObject::connect(sheet, &QDialog::rejected, sheet, [answered, answer] {
            if (!*answered)
                answer(false);
        });
    };
    options.inform = [](const QString& message) {
        MessageSheet::open(card(message, L("확인")), QApplication::activeWindow());
    };
}

} // namespace tidora::UpdateDialogs
