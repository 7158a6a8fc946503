#include "support/EndToEnd.h"

#include "core/HistoryStore.h"
#include "features/clean/CleanRun.h"
#include "platform/RunningApps.h"
#include "ui/Motion.h"

#include <QProcess>

namespace tidora::test {

QStringList trashList()
{
    QProcess p;
    p.start(QStringLiteral("trash-list"), {});
    if (!p.waitForFinished(30000))
        return {QStringLiteral("trash-list did not finish")};
    QStringList originals;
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

} // namespace tidora::test
