#include "support/EndToEnd.h"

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

} // namespace tidora::test
