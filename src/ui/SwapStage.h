// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// Holds one view that fills it and swaps it for another: the outgoing view's last picture fades
/// out while moving `shift` points to the right, and the incoming view fades in from `shift` points
/// to the right, over `durationMs` (ease in and out). With motion off, while the stage is not on
/// screen, or when the window has not drawn the outgoing view yet, the swap is immediate. Main thread; owns the view.
class SwapStage : public QWidget {
    Q_OBJECT

public:
    SwapStage(int shift, int durationMs, QWidget* parent = nullptr);

    /// Shows `view` (taking it over; null shows nothing) in place of the current one, which goes.
    void setView(QWidget* view);
    QWidget* view() const { return m_view; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The height the view needs at `width` at its smallest (a list in it as short as it goes), so
    /// a page around the stage can scroll when the window is shorter than that.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    int m_shift;
    int m_durationMs;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_leaving;
    /// The window's paint count when the view was shown (see WindowPicture).
    quint64 m_viewShownAt = 0;
    /// 0 as a swap starts, 1 once the incoming view is in place.
    AnimatedValue* m_progress;
};

} // namespace tidora
