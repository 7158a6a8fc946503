// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/downloads/DLItem.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>

class QVBoxLayout;

namespace tidora {

class DownloadsRow;
class SelectBox;

/// The card of one group: a header with the box that works on the group's safe items, the
/// group's title and note, then one row per item. Keeps a row per path across refreshes, so only
/// new items come in, only removed ones leave and the others glide to their new place. Main thread.
class DownloadsSection : public CardContainer {
    Q_OBJECT

public:
    explicit DownloadsSection(DLGroup group, QWidget* parent = nullptr);

    /// Shows `items` (the group's, in display order). New rows play their entrance when `animate`
    /// is set.
    void setItems(const QList<DLItem>& items, bool animate);

    DLGroup group() const { return m_group; }
    SelectBox* headerBox() const { return m_box; }
    /// The rows in display order.
    QList<DownloadsRow*> rows() const;

    static QString title(DLGroup group);
    static QString symbol(DLGroup group);
    static QString note(DLGroup group);

Q_SIGNALS:
    void headerPressed(tidora::DLGroup group);
    void rowToggled(const QString& path);

private:
    DLGroup m_group;
    SelectBox* m_box;
    QVBoxLayout* m_rowsLayout;
    QHash<QString, DownloadsRow*> m_rows;
};

} // namespace tidora
