// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPCleaning.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/finalcut/FCPStore.h"

#include <QCoroFuture>

namespace tidora::FCPCleaning {

namespace {

QCoro::Task<std::optional<QString>> refuseWhileRunning(RunningSource running)
{
    auto looking = Background::run([running] { return FCPStore::fcpRunning(running()); });
    const bool open = co_await looking;
    if (!open)
        co_return std::nullopt;
    co_return L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요.");
}

} // namespace

QList<FCPKind> ordered(const QSet<FCPKind>& enabled)
{
    QList<FCPKind> kinds;
    for (FCPKind kind : FCPKinds::allCases)
        if (enabled.contains(kind))
            kinds << kind;
    return kinds;
}

QString kindNames(const QList<FCPKind>& kinds)
{
    QStringList names;
    for (FCPKind kind : kinds)
        names << FCPKinds::label(kind);
    return names.join(QStringLiteral(", "));
}

CleanRequest request(const QList<FCPLibrary>& libraries, const QSet<FCPKind>& enabled, QPointer<FCPStore> store,
                     RunningSource running)
{
    const QList<FCPKind> kinds = ordered(enabled);
    CleanRequest r;
    qint64 total = 0;
    for (const FCPLibrary& library : libraries)
        for (FCPKind kind : kinds)
            for (const CleanTarget& target : library.targets.value(kind)) {
                r.targets << target;
                total += target.size;
            }
    const QString names = kindNames(kinds);
    const Count count(libraries.size());
    r.title = L("Final Cut 캐시 %1$@를 정리할까요?", Fmt::size(total));
    r.message = L("라이브러리 %1$@개에서 %2$@만 휴지통으로 옮겨요.", count, names);
    r.symbol = QStringLiteral("film.stack");
    Consequence stays;
    stays.risk = Risk::safe;
    stays.text = L("프로젝트, 이벤트, 원본 미디어는 그대로 남아요.");
    r.consequences << stays;
    for (FCPKind kind : kinds) {
        Consequence c;
        c.risk = Risk::safe;
        c.text = FCPKinds::consequence(kind);
        r.consequences << c;
    }
    r.historySymbol = QStringLiteral("film.stack");
    r.setHistoryTitle(Lt("Final Cut Pro 캐시 정리"));
    r.setHistoryDetail(Lt("라이브러리 %1$@개 · %2$@", count, names));
    r.confirmLabel = L("휴지통으로 이동");
    r.preflight = [running] { return refuseWhileRunning(running); };
    r.preflightQuits = false;
    // Whatever moved, the libraries are measured afresh.
    r.onComplete = [store](const QSet<QString>&) {
        if (store)
            store->scan();
    };
    return r;
}

} // namespace tidora::FCPCleaning
