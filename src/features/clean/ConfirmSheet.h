// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <memory>

class QAbstractButton;

namespace tidora {

class AnimatedValue;
class AppModel;
class CleanRun;

/// The sheet every clean request passes through, presented inside the window (`SheetLayer`): it
/// shows what the request will do and risks, starts the clean-up run on confirmation, follows it,
/// and ends with what moved, what stayed and why, or why nothing could start. It may be closed by
/// the user only before the run starts; afterwards only the run or its own buttons close it.
/// Closing it, whichever way, clears the model's pending request when that is still this request.
///
/// Main thread. The sheet holds its run through a shared pointer; a started run keeps itself
/// alive, so closing the sheet never stops it. The model is not owned.
class ConfirmSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 520;

    /// The sheet for `request`, performed by a run of its own against the user's Trash.
    ConfirmSheet(const CleanRequest& request, AppModel* model, QWidget* parent = nullptr);
    /// The sheet for a run made by the caller (tests hand the run their own Trash and pauses).
    ConfirmSheet(std::shared_ptr<CleanRun> run, AppModel* model, QWidget* parent = nullptr);
    ~ConfirmSheet() override;

    CleanRun& run() const { return *m_run; }
    QUuid requestId() const;
    /// The view of the current phase.
    QWidget* phaseView() const { return m_view; }
    /// The button of the phase's default action (Return), which holds the focus: confirm, or "확인"
    /// after a partial result; null in the other phases.
    QAbstractButton* defaultButton() const;
    /// True once the sheet has left the screen; it never comes back.
    bool isDismissed() const { return m_dismissed; }

    /// Closes the sheet whatever the phase: the run asked, or the pending request went away.
    void dismiss();
    /// Shows the folder a user gives permission to in the file manager (Linux has no privacy
    /// setting to open); the hint beside the button says what to do there.
    static void openFullDiskAccessSettings();

public Q_SLOTS:
    /// Escape and the window's own ways of closing: honoured only before the run starts.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPhase();
    void fitHeight();
    void left();

    std::shared_ptr<CleanRun> m_run;
    QPointer<AppModel> m_model;
    QWidget* m_view = nullptr;
    AnimatedValue* m_entrance;
    bool m_forced = false;
    bool m_dismissed = false;
};

} // namespace tidora
