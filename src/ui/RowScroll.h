// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class QVBoxLayout;

namespace tidora::RowScroll {

/// A frameless, vertically scrolling column on a see-through page: rows added to `rows` stack from
/// the top, `spacing` points apart. Main thread.
QScrollArea* make(int spacing, QVBoxLayout** rows);

} // namespace tidora::RowScroll
