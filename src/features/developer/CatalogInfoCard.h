// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/developer/CatalogItem.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace tidora {

class CountingSize;

/// The card of the entries shown for information only: a header with their total, then each entry
/// with why it is left to the user, a button that shows its folder and its size. Main thread.
class CatalogInfoCard : public QWidget {
    Q_OBJECT

public:
    explicit CatalogInfoCard(QWidget* parent = nullptr);

    void setItems(const QList<CatalogItem>& items);
    /// The folder button of entry `index`; null out of range.
    QAbstractButton* revealButton(int index) const;
    qint64 total() const { return m_total; }

Q_SIGNALS:
    /// The folder button of an entry with at least one folder was pressed: show `folder`.
    void revealRequested(const QString& folder);

private:
    QWidget* entryRow(const CatalogItem& item);

    qreal m_scale;
    QList<CatalogItem> m_items;
    qint64 m_total = 0;
    CountingSize* m_totalView;
    QVBoxLayout* m_entries;
    QList<QAbstractButton*> m_buttons;
};

} // namespace tidora
