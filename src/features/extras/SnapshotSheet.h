// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/PhasedSheet.h"

#include <QCoroTask>

class QLabel;

namespace tidora {

class AnimatedValue;
class AppModel;
class GradientButton;
class SecondaryButton;

/// The sheet that thins the local snapshots: what goes and that it cannot be undone, then the
/// work, then how it went. Nothing passes through the Trash or the history. It cannot be dismissed
/// while the tool runs; Return cancels the question and never thins. Main thread; the review
/// presents it (window-modal), starting at the question each time.
class SnapshotSheet : public PhasedSheet {
    Q_OBJECT
public:
    /// Uses the model's extras and review stores, which outlive the sheet.
    explicit SnapshotSheet(AppModel& model, QWidget* parent = nullptr);

    Phase phase() const override { return m_phase; }
    /// Thins, then rescans the extras whatever the outcome, then shows the outcome; on success the
    /// review drops its "snapshots" item. The confirm button starts it.
    QCoro::Task<> run();

    /// The question's explanation, with the number of snapshots the store holds now; empty once
    /// answered. The buttons below are null then too.
    QString message() const;
    SecondaryButton* cancelButton() const { return m_cancel; }
    GradientButton* thinButton() const { return m_thin; }

Q_SIGNALS:
    void phaseChanged(SnapshotSheet::Phase phase);

private:
    QWidget* buildConfirm();
    QWidget* buildWorking();
    QWidget* buildDone();
    QWidget* buildFailed();
    void setPhase(Phase phase);
    void fit();
    void updateMessage();

    AppModel& m_model;
    Phase m_phase = Phase::confirm;
    AnimatedValue* m_height;
    QLabel* m_message = nullptr;
    SecondaryButton* m_cancel = nullptr;
    GradientButton* m_thin = nullptr;
};

} // namespace tidora
