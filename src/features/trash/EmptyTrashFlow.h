// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/trash/TrashInfo.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace tidora {

class AppModel;
class HistoryStore;
class TrashStore;

/// What the empty-Trash sheet shows and does, apart from its widgets: the record it was shown with,
/// the phase, and the run behind the empty button. Main thread; owned by the sheet. The run itself
/// is not tied to the sheet: once the deletion has started it goes to its end even if the sheet and
/// this object are gone.
class EmptyTrashFlow : public QObject {
    Q_OBJECT

public:
    enum class Phase { confirm, working, done, failed, notAllowed };

    /// The stores outlive the flow (they belong to the application model).
    EmptyTrashFlow(AppModel& model, TrashStore& trash, HistoryStore& history, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    /// Bytes freed, for `done`.
    qint64 freed() const { return m_freed; }
    /// The emptier's words for what stayed, for `failed`; may be empty.
    const QString& message() const { return m_message; }
    /// The record the confirmation shows: the one taken when shown, else the live one.
    TrashInfo shown() const;
    /// Set when the button found the Trash grown since it was shown; the confirmation then shows the
    /// new figures and asks again.
    bool grew() const { return m_grew; }
    /// The button measures first; meanwhile it cannot be pressed again.
    bool checking() const { return m_checking; }
    /// Whether the empty button may be pressed: confirming, not checking, no clean-up running.
    bool canEmpty() const;

    /// Takes the record to confirm and recounts the history's restorable items. Each time shown.
    void opened();
    /// Behind the empty button: measures again, asks again when the Trash grew, otherwise deletes
    /// the Trash's contents, measures, recounts the history and shows how it went.
    QCoro::Task<> run();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> emptyAndReport(Guarded<EmptyTrashFlow> self, Guarded<AppModel> model,
                                        Guarded<TrashStore> trash, Guarded<HistoryStore> history);
    void setPhase(Phase phase);

    AppModel& m_model;
    TrashStore& m_trash;
    HistoryStore& m_history;
    Phase m_phase = Phase::confirm;
    std::optional<TrashInfo> m_before;
    qint64 m_freed = 0;
    QString m_message;
    bool m_grew = false;
    bool m_checking = false;
};

} // namespace tidora
