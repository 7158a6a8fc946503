#pragma once

#include <QWidget>
#include <functional>

namespace tidora {

class AnimatedValue;

/// The frame of a list row: insets its content by 12 points beside and 9 above and below, tints
/// itself with the accent colour while its item is chosen and lightly while the pointer is over
/// it, and tells everything inside whether it is hovered (`observe`). Main thread.
class RowContainer : public QWidget {
    Q_OBJECT
public:
    explicit RowContainer(QWidget* content = nullptr, bool selected = false, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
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
    bool m_selected = false;
    bool m_hovered = false;
    AnimatedValue* m_hover;
    AnimatedValue* m_selection;
};

} // namespace tidora
