// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

#include <functional>

namespace tidora {

class AnimatedValue;

/// The frame of a list row: insets its content by 12 points beside and 9 above and below, tints
/// itself with the accent colour while its item is chosen and lightly while the pointer is over
/// it, and tells everything inside whether it is hovered (`observe`). It takes no focus (its list
/// does); a screen reader reads it as a list item named by its first text, selected while chosen,
/// and `clicked()` reports a click on the row where nothing inside took it. Main thread.
class RowContainer : public Pressable {
    Q_OBJECT
public:
    explicit RowContainer(QWidget* content = nullptr, bool selected = false, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    bool isHovered() const { return m_hovered; }

    /// The nearest row around `widget`, or null outside any row.
    static RowContainer* enclosing(const QWidget* widget);
    /// Calls `onChange(hovered, animated)` now and whenever the row around `widget` changes its
    /// hover state; outside any row the state is false. Follows `widget` when it moves to another row.
    static void observe(QWidget* widget, std::function<void(bool hovered, bool animated)> onChange);

    /// Drawn tint, for tests: the selection share and the hover share, 0 to 1.
    qreal selectedShare() const;
    qreal hoverShare() const;

Q_SIGNALS:
    void hoveredChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QWidget* m_content = nullptr;
    bool m_hovered = false;
    AnimatedValue* m_hover;
    AnimatedValue* m_selection;
};

} // namespace tidora
