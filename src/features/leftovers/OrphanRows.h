// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/leftovers/Orphan.h"
#include "ui/RowContainer.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidora {

class ElidedLabel;
class LinkButton;
class SelectBox;

/// An orphan in the files card: its row (selection box, name, identifier and kinds, the link that
/// opens or closes the list of its files, their size) and, while open, one line per file below it.
/// Shows an orphan; the store holds the choice, the pane which rows are open. Main thread.
class OrphanFilesItem : public QWidget {
    Q_OBJECT

public:
    OrphanFilesItem(const Orphan& orphan, bool expanded, QWidget* parent = nullptr);

    void update(const Orphan& orphan, bool expanded);
    const Orphan& orphan() const { return m_orphan; }
    bool isExpanded() const { return m_fileLines != nullptr; }

    RowContainer* row() const { return m_row; }
    SelectBox* selectBox() const { return m_box; }
    ElidedLabel* nameLabel() const { return m_name; }
    ElidedLabel* detailsLabel() const { return m_details; }
    LinkButton* expandButton() const { return m_expand; }
    QLabel* sizeLabel() const { return m_size; }
    /// The open list of files, or null while closed.
    QWidget* fileLines() const { return m_fileLines; }

Q_SIGNALS:
    void toggled(const QString& bundleID);
    void expandToggled(const QString& bundleID);

private:
    QWidget* makeFileLines() const;

    Orphan m_orphan;
    QVBoxLayout* m_column;
    RowContainer* m_row;
    SelectBox* m_box;
    ElidedLabel* m_name;
    ElidedLabel* m_details;
    LinkButton* m_expand;
    QLabel* m_size;
    QWidget* m_fileLines = nullptr;
};

/// An orphan in the data card: selection box, the amber drive, "<name> — data store" with the warning
/// that it may hold the user's own work, and the size of the data. Main thread.
class OrphanDataRow : public RowContainer {
    Q_OBJECT

public:
    explicit OrphanDataRow(const Orphan& orphan, QWidget* parent = nullptr);

    void update(const Orphan& orphan);
    const Orphan& orphan() const { return m_orphan; }

    SelectBox* selectBox() const { return m_box; }
    ElidedLabel* titleLabel() const { return m_title; }
    QLabel* warningLabel() const { return m_warning; }
    QLabel* sizeLabel() const { return m_size; }

Q_SIGNALS:
    void toggled(const QString& bundleID);

private:
    Orphan m_orphan;
    SelectBox* m_box;
    ElidedLabel* m_title;
    QLabel* m_warning;
    QLabel* m_size;
};

} // namespace tidora
