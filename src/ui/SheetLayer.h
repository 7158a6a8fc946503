// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/FocusKeeper.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// Presents a sheet inside its window rather than as a window of its own: a layer over the
/// window's content dims it and takes every click, and the sheet lies in the middle on a rounded
/// plate with a shadow, without any decoration of the window manager. The sheet keeps its own
/// behaviour (accept, reject, Escape, its phases and sizes); it opens with the focus on the control
/// the sheet chose (its default action) or else its first, Tab stays inside it while it is open, and
/// the focus goes back to where it was when it closes, or next to it when that control is gone. The window stays one
/// top-level window. Main thread; the layer is a child of the window and goes away once its sheet has closed.
class SheetLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 18;

    /// Opens `sheet` over the window of its parent; a sheet without a parent, or over a window that
    /// is not on screen, opens as a window of its own.
    static void open(QDialog* sheet);
    /// The layer holding `sheet`, if it is presented in a window.
    static SheetLayer* of(const QDialog* sheet);
    /// A sheet is open inside `window` (or the window holding `widget`).
    static bool isOpenIn(const QWidget* widget);

    ~SheetLayer() override;
    QDialog* sheet() const { return m_sheet; }
    /// How dark the window behind is, 0…1 (it fades in and out).
    qreal dim() const;
    /// Where the sheet lies, in the layer's coordinates.
    QRect sheetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SheetLayer(QDialog* sheet, QWidget* window);
    void place();
    void closed();
    void restack();
    /// The part of the window the sheet covers: below the menu bar.
    QRect cover() const;
    /// The window's content under the layer, drawn once.
    QPixmap grabBehind() const;

    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focusBefore;
    std::optional<FocusKeeper::Place> m_placeBefore;
    QPixmap m_behind;
    AnimatedValue* m_dim;
    Qt::WindowFlags m_sheetFlags;
    bool m_closing = false;
    quint64 m_order = 0;
};

} // namespace tidora
