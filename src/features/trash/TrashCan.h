// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QTimer;

namespace tidora {

class AnimatedValue;

/// A small decorative trash can that shows how full the Trash is: a glass body, a fill rising to
/// `level` (0 to 1), ribs, an outline and a lid that tips open every few seconds when it `wiggles`.
/// The fill rises from empty each time the drawing comes on screen and follows later levels with a
/// spring; the lid moves only while the drawing is visible. No input, hidden from accessibility.
/// Main thread.
class TrashCan : public QWidget {
    Q_OBJECT

public:
    /// What the overview's Trash card passes for a Trash of `total` bytes.
    struct Look {
        qreal level = 0;
        QList<QColor> colors;
        bool wiggles = false;
    };
    /// Empty: level 0; else total / 20 GB, at least 0.12 and at most 1. Amber from 10 GB on, violet
    /// below. The lid moves when anything is in the Trash.
    static Look cardLook(qint64 total);

    /// `size` is the width in points; the height is `size` × 1.15.
    TrashCan(qreal level, QList<QColor> colors, qreal size, bool wiggles, QWidget* parent = nullptr);

    void setLevel(qreal level);
    qreal level() const { return m_level; }
    void setColors(const QList<QColor>& colors);
    /// Read when the drawing comes on screen: changing it while shown neither starts nor stops the lid.
    void setWiggles(bool wiggles) { m_wiggles = wiggles; }

    /// What is drawn now, for tests.
    qreal shownLevel() const;
    bool lidOpen() const { return m_lidOpen; }
    bool lidLoopRunning() const;

    QSize sizeHint() const override;
    /// Draws the can into `frame` (width × width·1.15) with the fill at `level` and the lid turned by
    /// `lidDegrees`.
    static void paint(QPainter& p, const QRectF& frame, qreal level, const QList<QColor>& colors, qreal lidDegrees);

    /// How long the lid rests closed, and how long it stays open.
    static constexpr int lidRestMs = 4000;
    static constexpr int lidOpenMs = 350;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void lidStep();

    qreal m_level;
    QList<QColor> m_colors;
    qreal m_size;
    bool m_wiggles;
    bool m_appeared = false;
    bool m_lidOpen = false;
    AnimatedValue* m_shown;
    AnimatedValue* m_lid;
    QTimer* m_lidTimer;
};

} // namespace tidora
