// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

namespace tidora {

class ToastView;
class ToolbarSlot;
class UpdatePill;
class UpdaterStore;

/// The right column of the window: the current pane's view filling it, the update pill in its top
/// trailing corner (where the window's toolbar item goes; it hides itself while there is no update),
/// and the notice floating over the pane with its bottom edge 86 points above the bottom, or at the
/// nearest height where it covers neither a button nor the page's text (its undo must not hide "Open
/// Trash", nor the notice the card it lies on). A new pane view replaces the old one with a short
/// cross-fade. Main thread; owns the views.
class DetailArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int kToastBottom = 86;
    /// The closest the notice's bottom edge comes to the bottom when it makes way for the page.
    static constexpr int kToastLowestBottom = 8;
    static constexpr int kFadeMs = 180;

    /// `updater` may be null (no pill).
    explicit DetailArea(UpdaterStore* updater, QWidget* parent = nullptr);

    /// Shows `view` (taking it over) in place of the current one, which fades out and goes.
    void setPaneView(QWidget* view);
    /// Lays the current view's picture over it to fade out and hides the view, so the next view can
    /// come on a later turn; false when nothing fades (motion off, nothing shown).
    bool fadeOutPane();
    QWidget* paneView() const { return m_pane; }
    ToastView* toastView() const { return m_toast; }
    UpdatePill* pill() const { return m_pill; }
    /// Where the pane on screen may put a toolbar control of its own, just before the pill.
    ToolbarSlot* toolbarSlot() const { return m_toolbar; }
    /// Lays the notice out again after its content changed.
    void placeToast();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fadeOutPane(QWidget* pane, quint64 shownAt);
    void placePill();
    void placeToolbar();
    void orderToolbarFirst();
    /// `place` moved to the nearest height where the notice covers neither a button nor the text of
    /// the page; where every height covers text, moved up until it covers no button.
    QRect clearOfContent(QRect place) const;

    UpdatePill* m_pill = nullptr;
    ToolbarSlot* m_toolbar;
    QPointer<QWidget> m_pane;
    /// The window's paint count when the pane was shown (see WindowPicture).
    quint64 m_paneShownAt = 0;
    ToastView* m_toast;
};

} // namespace tidora
