#pragma once

#include "core/Toast.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace tidora {

/// The notice at the bottom of the window: a floating glass capsule with a status symbol (a small
/// spinner for progress), the message and, when the notice can be undone, an undo button. A new
/// notice replaces the shown one as a new capsule: the old fades and shrinks away while the new
/// rises from the bottom. It only shows what it is given; undo and hover are reported as signals.
/// Main thread.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(QWidget* parent = nullptr);

    void setToast(const std::optional<Toast>& toast);
    const std::optional<Toast>& toast() const { return m_toast; }
    /// The capsule of the notice shown (null when none).
    QWidget* capsule() const { return m_capsule; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The undo button of a notice was clicked; `entry` is its history entry.
    void undoRequested(const QUuid& entry);
    /// The pointer entered or left the capsule (the model pauses its countdown meanwhile).
    void hoveredChanged(bool hovered);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeCapsule(const Toast& toast);
    void place(QWidget* capsule);

    std::optional<Toast> m_toast;
    QPointer<QWidget> m_capsule;
};

} // namespace tidora
