// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tidora {

/// A floating bubble that points down at its anchor, holding one content widget: the desktop's
/// popover with its arrow on the bottom edge. A click anywhere outside it dismisses it (`dismissed`).
/// It never takes keyboard focus from the window. Main thread; the content is owned by the popover.
class Popover : public QWidget {
    Q_OBJECT
public:
    explicit Popover(QWidget* content, QWidget* parent = nullptr);

    /// Shows the bubble above `anchor` (below it when the screen has no room above), its arrow on
    /// the anchor's horizontal centre.
    void showFor(QWidget* anchor);
    QWidget* content() const { return m_content; }
    static constexpr qreal kArrow = 9;
    static constexpr qreal kRadius = 12;
    bool isBelow() const { return m_below; }

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF bubble() const;

    QWidget* m_content;
    QVBoxLayout* m_layout;
    /// A press on the anchor is the anchor's own (it toggles the bubble), never a dismissal.
    QPointer<QWidget> m_anchor;
    qreal m_arrowX = 0;
    bool m_below = false;
};

} // namespace tidora
