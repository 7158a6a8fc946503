// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/largefiles/LargeFile.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>

class QVBoxLayout;

namespace tidora {

class LargeFileRow;

/// The card of the user's own large files: the column heading, then one row per file in the order
/// given. Keeps a row per path across refreshes, so a new order moves rows instead of rebuilding
/// them, new files come in from the top and removed ones slide out. Main thread.
class LargeFileList : public CardContainer {
    Q_OBJECT

public:
    explicit LargeFileList(QWidget* parent = nullptr);

    /// Shows `files` in this order, bars measured against `largest`. New rows play their entrance
    /// when `animate` is set.
    void setFiles(const QList<LargeFile>& files, double largest, bool animate);
    /// The rows in display order.
    QList<LargeFileRow*> rows() const;

Q_SIGNALS:
    void rowToggled(const QString& path);
    void revealRequested(const QString& path);

private:
    QWidget* heading();

    qreal m_textScale;
    QVBoxLayout* m_rowsLayout;
    QHash<QString, LargeFileRow*> m_rows;
};

} // namespace tidora
