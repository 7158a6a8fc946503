// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/RowContainer.h"

class QHBoxLayout;

namespace tidora {

class SelectBox;

/// A list row whose item the user can choose: the row frame with its selection box. The box only
/// asks (`toggled`); the pane's store holds the choice and the row shows it (`showChoice`).
/// Main thread.
class ChoosableRow : public RowContainer {
    Q_OBJECT

public:
    SelectBox* selectBox() const { return m_box; }
    /// The path of the row's item.
    const QString& path() const { return m_path; }
    /// An item that cannot be chosen shows no box, and the row says `why` to a screen reader.
    void setChoosable(bool choosable, const QString& why = {});

Q_SIGNALS:
    /// The box was pressed; the pane flips the choice of the item at `path` in the store.
    void toggled(const QString& path);

protected:
    /// `path` names the row's item, which keeps it across updates; a `disabled` box never clicks.
    ChoosableRow(const QString& path, bool selected, bool disabled, QWidget* parent);

    /// Lays `content` out as a row line with the box first; the caller adds the rest.
    QHBoxLayout* lineWithBox(QWidget* content);
    /// Tints the row and ticks the box after the store's choice.
    void showChoice(bool selected);

private:
    QString m_path;
    SelectBox* m_box;
};

} // namespace tidora
