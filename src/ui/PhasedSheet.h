// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QColor;
class QFont;
class QLabel;
class QVBoxLayout;

namespace tidora {

/// A window-modal sheet that asks before an irreversible action, shows the work, then how it went,
/// one page at a time. It cannot be dismissed while working. Return never runs the action: only a
/// focused button answers it as a button does; otherwise Return closes the outcome when it went
/// well, and cancels the question where the sheet asks for that. Escape cancels, except while
/// working. Main thread; the sheet owns its pages, a subclass builds them and runs its action.
class PhasedSheet : public QDialog {
    Q_OBJECT
public:
    enum class Phase { confirm, working, done, failed };

    virtual Phase phase() const = 0;

    void reject() override;

protected:
    static constexpr int kInset = 28;
    /// Some of the inset lies inside each page, so the glow under a button is not cut off.
    static constexpr int kGlowRoom = 12;

    PhasedSheet(int width, const QString& accessibleName, QWidget* parent);

    /// Return on the question cancels it (off: the sheet ignores it there).
    void setReturnCancels(bool cancels) { m_returnCancels = cancels; }

    /// A page's column: `spacing` between its rows and `extra` points above and below them.
    static QVBoxLayout* pageColumn(QWidget* page, int spacing, int extra = 0, Qt::Alignment alignment = {});
    /// A label centred across the page, wrapping unless told otherwise.
    static QLabel* centredLabel(const QString& text, const QFont& font, const QColor& color, bool wrap = true);

    QWidget* currentPage() const { return m_current; }
    /// Puts `next` in place of the current page, which is deleted unless it is `kept` (a page the
    /// subclass shows again). Sizing the sheet to it is the caller's.
    void showPage(QWidget* next, QWidget* kept = nullptr);

    void keyPressEvent(QKeyEvent* event) override;

    /// The text-size setting as the sheet was made.
    const qreal m_scale;

private:
    QVBoxLayout* m_column;
    QWidget* m_current = nullptr;
    bool m_returnCancels = false;
};

} // namespace tidora
