// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tidora {

class MessageCard;
class SheetHost;

/// Shows a message card as a sheet inside `window`, or as a window of its own when there is none; either button closes it. Main thread; the sheet deletes itself once closed.
namespace MessageSheet {
SheetHost* open(MessageCard* card, QWidget* window);
} // namespace MessageSheet

} // namespace tidora
