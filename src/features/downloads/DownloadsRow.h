// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/downloads/DLItem.h"
#include "ui/ChoosableRow.h"

class QLabel;

namespace tidora {

class ElidedLabel;
class Pill;

/// One entry of the Downloads folder in its section: the box, the file's icon, its name over the
/// day it arrived, the badge and the size. Shows an item; the store holds the choice. Main thread.
class DownloadsRow : public ChoosableRow {
    Q_OBJECT

public:
    explicit DownloadsRow(const DLItem& item, QWidget* parent = nullptr);

    /// Shows `item` (same path).
    void update(const DLItem& item);
    const DLItem& item() const { return m_item; }

    ElidedLabel* nameLabel() const { return m_name; }
    QLabel* dateLabel() const { return m_date; }
    Pill* badgePill() const { return m_badge; }
    QLabel* sizeLabel() const { return m_size; }

private:
    DLItem m_item;
    QLabel* m_icon;
    ElidedLabel* m_name;
    QLabel* m_date;
    Pill* m_badge;
    QLabel* m_size;
};

} // namespace tidora
