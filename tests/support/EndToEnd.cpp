// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EndToEnd.h"

#include "core/HistoryStore.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "platform/RunningApps.h"
#include "support/Spin.h"
#include "ui/Motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProcess>

namespace tidora::test {

// Drives a clean run from a pending request to its result and reads back what landed in the Trash.
// A test builds an EndToEndModel first, which makes its model the current one; the request then
// runs either directly through runPendingRequest or by a click in the sheet through
// confirmInSheet, and trashList shows the outcome. If trash-list fails to start or takes over 30
// seconds, a one-line message is returned in place of the list.
QStringList trashList()
{
    QProcess p;
    p.start(QStringLiteral("trash-list"), {});
    if (!p.waitForFinished(30000))
        return {QStringLiteral("trash-list did not finish")};
    QStringList originals;
    // Taking everything from the third field on keeps spaces in a path: "DATE TIME /a/My File"
    // gives "/a/My File".
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        originals << line.section(QLatin1Char(' '), 2); // "date time path"
    originals.sort();
    return originals;
}

QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

EndToEndModel::EndToEndModel()
{
    Motion::setEnabled(false);
    AppModel::setCurrent(&model);
}

EndToEndModel::~EndToEndModel()
{
    // The model and the home are still alive here, since members are destroyed after this body,
    // the home last.
    ticks->advance(48);
    HistoryStore::flushSaves();
    AppModel::setCurrent(nullptr);
    Motion::setEnabled(true);
}

std::shared_ptr<CleanRun> runPendingRequest(AppModel& model, const Trash* trash)
{
    CleanRun::Environment env;
    env.trash = trash;
    env.runningApps = [] { return RunningApps(); };
    env.wait = &noPause;
    auto run = std::make_shared<CleanRun>(*model.request(), &model, env);
    QCoro::waitFor(run->run());
    model.setRequest(std::nullopt);
    return run;
}

SheetOutcome confirmInSheet(const ConfirmPresenter& presenter, int timeoutMs)
{
    SheetOutcome out;
    QPointer<ConfirmSheet> sheet = presenter.sheet();
    if (!sheet || !spinUntil([&] { return sheet && sheet->isVisible(); }, 5000))
        return out;
    const auto text = [&](const char* name) {
        const auto* label = sheet->phaseView()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    out.title = text("title");
    out.message = text("message");
    auto* confirm = sheet->phaseView()->findChild<QAbstractButton*>(QStringLiteral("confirm"));
    if (!confirm)
        return out;
    // The run keeps itself alive until its end, which outlasts the phase we wait for.
    QPointer<CleanRun> run(&sheet->run());
    confirm->click();
    // Call only while run is non-null; the wait below tests that first.
    const auto ended = [&] {
        const auto kind = run->phase().kind;
        return kind == CleanRun::Phase::Kind::done || kind == CleanRun::Phase::Kind::failed;
    };
    // The wait also ends when the run is destroyed, so both conditions are tested again before its
    // phase is read.
    if (spinUntil([&] { return !run || ended(); }, timeoutMs) && run && ended()) {
        out.end = run->phase();
        out.failures = run->failures();
    }
    return out;
}

} // namespace tidora::test
