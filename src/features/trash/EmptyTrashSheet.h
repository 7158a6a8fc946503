// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/PhasedSheet.h"

class QLabel;

namespace tidora {

class AppModel;
class Callout;
class EmptyTrashFlow;
class GradientButton;
class HistoryStore;
class TrashCan;

/// The sheet that empties the Trash for good: what the Trash holds and that emptying cannot be
/// undone, then the work, then how it went. It cannot be dismissed while files are being deleted.
/// Main thread; the presenter opens it (window-modal) from the overview's Trash card.
class EmptyTrashSheet : public PhasedSheet {
    Q_OBJECT
public:
    /// Uses the model's Trash store and busy count; `history` is the model's history store. Both
    /// outlive the sheet.
    EmptyTrashSheet(AppModel& model, HistoryStore& history, QWidget* parent = nullptr);

    EmptyTrashFlow& flow() const { return *m_flow; }
    GradientButton* emptyButton() const { return m_empty; }
    /// The confirmation's description line.
    QString description() const;
    TrashCan* drawing() const { return m_can; }
    /// The flow's phase; a refusal shows as a failure.
    Phase phase() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildConfirm();
    QWidget* buildWorking();
    QWidget* buildDone();
    QWidget* buildFailed();
    void updateConfirm();
    void showPhase();

    EmptyTrashFlow* m_flow;
    QWidget* m_confirm = nullptr;
    TrashCan* m_can = nullptr;
    QLabel* m_description = nullptr;
    Callout* m_grew = nullptr;
    GradientButton* m_empty = nullptr;
    int m_shownPhase = -1;
};

} // namespace tidora
