// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Toast.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace tidora {

/// The notice at the bottom of the window: a floating glass capsule with a status symbol (a small
/// spinner for progress), the message and, when the notice can be undone, an undo button. A new
/// notice replaces the shown one as a new capsule: the old fades and shrinks away while the new
/// rises from the bottom. A screen reader hears each new notice as an alert. It only shows what it is
/// given; undo and hover are reported as signals. Main thread.
class ToastView : public QWidget {
    Q_OBJECT
public:
    /// Room below the capsule for its shadow (it hangs 8 points low with a 16-point blur); a host
    /// that places the capsule's bottom edge lowers the view by this much.
    static constexpr int kBottomRoom = 30;
    /// Room beside and above the capsule.
    static constexpr int kSideRoom = 24;
    static constexpr int kTopRoom = 8;

    explicit ToastView(QWidget* parent = nullptr);

    void setToast(const std::optional<Toast>& toast);
    const std::optional<Toast>& toast() const { return m_toast; }
    /// The capsule of the notice shown (null when none).
    QWidget* capsule() const { return m_capsule; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The undo button of a notice was clicked; `entry` is its history entry.
    void undoRequested(const QUuid& entry);
    /// The pointer entered or left the capsule, or the keyboard focus its undo button (the model
    /// pauses its countdown meanwhile). A capsule that goes, or a view that hides, while the pointer
    /// or the focus rests on it reports leaving.
    void hoveredChanged(bool hovered);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeCapsule(const Toast& toast);
    void place(QWidget* capsule);
    /// The capsule's size within `room` pixels of width (none: its own width).
    static QSize capsuleSize(const QWidget* capsule, int room);
    void setHovered(bool pointer, bool focus);

    std::optional<Toast> m_toast;
    QPointer<QWidget> m_capsule;
    bool m_pointerIn = false;
    bool m_focusIn = false;
};

} // namespace tidora
