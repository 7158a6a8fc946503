// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"
#include "features/review/ReviewItem.h"

#include "ui/Pressable.h"

class QLabel;

namespace tidora {

class LinkButton;
class SelectBox;
class TintedButton;
class WrappingLabel;

/// One item of an open review group: a check box for an item the user may choose, a raised hand
/// for one only shown, the application's icon for an application; its name and description; the
/// pane link and the remove button where they apply; its size. A click on the row focuses it; a
/// click on a control acts on that control only. A screen reader reads it as an item of its list,
/// selected while focused. Main thread.
class ReviewItemRow : public Pressable {
    Q_OBJECT

public:
    explicit ReviewItemRow(const ReviewItem& item, QWidget* parent = nullptr);

    /// Updates the row in place for a changed item of the same kind.
    void setItem(const ReviewItem& item);
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    const ReviewItem& item() const { return m_item; }

    SelectBox* selectBox() const { return m_box; }
    QWidget* leading() const { return m_leading; }
    LinkButton* paneLink() const { return m_link; }
    TintedButton* removeButton() const { return m_remove; }
    QLabel* sizeLabel() const { return m_size; }

Q_SIGNALS:
    void focusRequested(const QString& item);
    void toggled(const QString& item);
    void removeRequested(const QString& item);
    void paneRequested(tidora::Pane pane);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReviewItem m_item;
    bool m_focused = false;
    QWidget* m_leading;
    SelectBox* m_box = nullptr;
    WrappingLabel* m_title;
    WrappingLabel* m_sub;
    LinkButton* m_link = nullptr;
    TintedButton* m_remove = nullptr;
    QLabel* m_size;
};

} // namespace tidora
