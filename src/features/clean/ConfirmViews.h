// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/clean/CleanRun.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tidora {

/// The pieces of the confirmation sheet, one builder per part, each from plain values. The sheet
/// picks the one for the run's phase and rebuilds it when the phase changes. `scale` is the
/// text-size factor, read once where the sheet builds a view; it scales explicit point sizes
/// only. Texts from the request and from the run are shown as they come (plain text); only the
/// sheet's own sentences are looked up. Main thread.
namespace ConfirmViews {

/// Failure rows shown before the overflow line.
inline constexpr int failuresShown = 4;

/// The consequences worth a warning: graded check or danger with a sentence, the first three in
/// request order.
QList<Consequence> shownConsequences(const QList<Consequence>& consequences);
/// The whole percent of `progress`, cut toward zero, with "%".
QString percent(double progress);
/// The done view's heading for what moved and what stayed.
QString doneTitle(qint64 bytesMoved, int notMoved);

/// Picture, title and message of the request.
QWidget* header(const CleanRequest& request, qreal scale);
/// The amber box of warnings; null when no consequence deserves one.
QWidget* consequenceBox(const QList<Consequence>& consequences, qreal scale);
/// Header, warnings, the note on undo and the two buttons.
QWidget* confirmView(const CleanRequest& request, qreal scale, std::function<void()> onCancel,
                     std::function<void()> onConfirm);
/// The result: a summary when everything moved, else the list of what stayed, the permission
/// hint when access was refused, and the buttons.
QWidget* doneView(qint64 bytesMoved, int notMoved, const QList<CleanRun::Failure>& failures, bool permissionDenied,
                  qreal scale, std::function<void()> onOpenSettings, std::function<void()> onOk);
/// The first `failuresShown` failures and a line counting the rest.
QWidget* failureList(const QList<CleanRun::Failure>& failures, qreal scale);
/// A run that could not start: its message and a close button.
QWidget* failedView(const QString& message, qreal scale, std::function<void()> onClose);

} // namespace ConfirmViews

} // namespace tidora
