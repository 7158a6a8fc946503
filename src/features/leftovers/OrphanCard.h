// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/leftovers/Orphan.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>
#include <QSet>

class QVBoxLayout;

namespace tidora {

/// One card of the leftovers tab: the files of the orphans (rows that open onto their files) or their
/// data (amber rows, opt-in), one row per orphan in the order given, 2 points apart. Keeps a row per
/// identifier across refreshes, so new orphans come in from the top and removed ones slide out.
/// Main thread.
class OrphanCard : public CardContainer {
    Q_OBJECT

public:
    enum class Kind { files, data };

    explicit OrphanCard(Kind kind, QWidget* parent = nullptr);

    /// Shows `orphans` in this order, the files of those in `expanded` open; new rows play their
    /// entrance when `animate` is set.
    void setOrphans(const QList<Orphan>& orphans, const QSet<QString>& expanded, bool animate);
    Kind kind() const { return m_kind; }
    /// The rows in display order: `OrphanFilesItem`s or `OrphanDataRow`s.
    QList<QWidget*> rows() const;

Q_SIGNALS:
    void toggled(const QString& bundleID);
    void expandToggled(const QString& bundleID);

private:
    QWidget* makeRow(const Orphan& orphan, bool expanded);

    Kind m_kind;
    QVBoxLayout* m_rowsLayout;
    QHash<QString, QWidget*> m_rows;
};

} // namespace tidora
