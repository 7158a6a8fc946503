// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "support/ManualTicks.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QStringList>
#include <chrono>
#include <memory>

namespace tidora {
class ConfirmPresenter;
class Trash;
} // namespace tidora

namespace tidora::test {

/// What trash-cli (the freedesktop Trash's own tool) lists in the home's Trash: the original paths,
/// sorted.
QStringList trashList();
/// A clean run's pause that returns at once.
QCoro::Task<> noPause(std::chrono::milliseconds);

/// A fixture home and a model on a stepped clock, current while it lives, with motion off; on the
/// way out it runs out the notice countdowns and lets the history reach the disk before the home goes.
struct EndToEndModel {
    TestHome home;
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    AppModel model{ticks};

    EndToEndModel();
    ~EndToEndModel();
};

/// Runs the model's pending request to its end as the confirmation sheet does once confirmed, with
/// no application running and no pauses, then clears the request. Returns the finished run. `trash`
/// (kept by the caller) stands in for the home's Trash, e.g. to refuse chosen moves.
std::shared_ptr<CleanRun> runPendingRequest(AppModel& model, const Trash* trash = nullptr);

/// What the user saw and got in the confirmation sheet the window showed.
struct SheetOutcome {
    QString title, message;
    /// Where the run ended; none when no sheet showed or its run did not end in time.
    std::optional<CleanRun::Phase> end;
    QList<CleanRun::Failure> failures;
};

/// Presses the confirm button of the confirmation sheet `presenter` shows for the model's pending
/// request, as the user does, and waits for the sheet's run to end (the run uses the home's Trash
/// and the real look at running applications).
SheetOutcome confirmInSheet(const ConfirmPresenter& presenter, int timeoutMs = 30000);

} // namespace tidora::test
