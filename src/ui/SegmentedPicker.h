// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

namespace tidora {

class AnimatedValue;
class Pressable;

/// The desktop's segmented picker: one segment per choice on a quiet track, the chosen one lifted on
/// a white thumb that slides (the row spring) when the choice changes. Its ideal size has every
/// segment as wide as the widest label; given less room, the segments share it by the widths of their
/// labels, and a label that still does not fit is cut, its full text the tooltip. A click or the arrow keys choose and
/// emit `currentChanged`; `setCurrent` from the caller moves the thumb without a signal. A screen reader
/// reads it as a list of tabs named by the picker's hidden label (its accessible name), the chosen
/// one selected and standing for the focus. Main thread.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(const QStringList& labels, int current = 0, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    QStringList labels() const { return m_labels; }
    /// New texts for the same segments (a count in a label, say); the choice stays.
    void setLabels(const QStringList& labels);
    /// The segment under `pos` (widget coordinates); -1 outside every segment.
    int segmentAt(const QPoint& pos) const;
    /// Where segment `index` lies.
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user chose segment `index` (never for the one already chosen).
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int index);
    qreal segmentWidth() const;
    QList<qreal> segmentWidths() const;
    QString shownLabel(int index) const;
    void placeTabs();

    QStringList m_labels;
    int m_current;
    qreal m_textScale;
    /// The thumb's position in segments (0 = over the first).
    AnimatedValue* m_thumb;
    QList<Pressable*> m_tabs;
};

} // namespace tidora
