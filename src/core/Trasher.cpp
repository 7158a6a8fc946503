// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Trasher.h"

#include "core/Background.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "platform/LinuxTrash.h"

#include <QCoroFuture>
#include <QDir>
#include <cerrno>

Q_LOGGING_CATEGORY(lcTrash, "tidora.trash")

namespace tidora::Trasher {

QString reason(const TrashMove& move)
{
    using Kind = TrashMove::Kind;
    switch (move.kind) {
    case Kind::gone:
        return L("이미 없는 파일이에요");
    case Kind::tooLong:
        return L("경로가 너무 길어서 옮길 수 없어요");
    case Kind::changed:
        return L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요");
    case Kind::denied:
        return L("접근 권한이 없어서 옮기지 못했어요");
    case Kind::noTrashFolder:
        return L("이 볼륨에 휴지통 폴더를 만들 수 없어요: %1$@", errorWords(move.error));
    case Kind::notUsersTrash:
        return L("휴지통 폴더가 다른 사용자의 것이거나 다른 사용자도 쓸 수 있어서 옮기지 않았어요");
    case Kind::holdsMount:
        return L("다른 볼륨이 연결된 폴더라 옮기지 않았어요");
    case Kind::inTrash:
        return L("휴지통 안에 있는 항목은 옮기지 않아요");
    case Kind::none:
        break;
    case Kind::other:
        return errorWords(move.error);
    }
    return move.message;
}

QString errorWords(int error)
{
    // The system's own message would come in the system's language, not the one Tidora shows.
    switch (error) {
    case EACCES:
    case EPERM:
        return L("접근 권한이 없어요");
    case EROFS:
        return L("읽기 전용 볼륨이에요");
    case ENOSPC:
        return L("디스크에 남은 공간이 없어요");
    case EDQUOT:
        return L("디스크 할당량을 다 썼어요");
    case EBUSY:
    case ETXTBSY:
        return L("다른 프로그램이 사용 중이에요");
    case EIO:
        return L("디스크를 읽거나 쓰지 못했어요");
    case EEXIST:
    case ENOTEMPTY:
        return L("같은 이름의 항목이 이미 있어요");
    default:
        return L("옮기지 못했어요 (오류 %1$@)", QString::number(error));
    }
}

TrashResult recycleNow(const QList<TrashItem>& items, const Trash& trash, const QSet<QString>& removingApps)
{
    TrashResult result;
    QSet<QString> seen;
    QStringList keys;
    QList<TrashItem> batch;
    // Where each reviewed item's path leads now, walked in one pass (items of one folder share it).
    QStringList reviewedPaths;
    for (const TrashItem& item : items)
        if (item.reviewed)
            reviewedPaths << QDir::cleanPath(item.path);
    const QList<ItemIdentity> now = ItemIdentity::of(reviewedPaths);
    qsizetype nextReviewed = 0;
    const SafetyGuard::Places places = SafetyGuard::Places::current();
    for (const TrashItem& item : items) {
        const QString key = QDir::cleanPath(item.path);
        const ItemIdentity* current = item.reviewed ? &now.at(nextReviewed++) : nullptr;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The verdict is taken again now. A reviewed item is judged where the review found it, once
        // its path is seen to lead there still (the move makes sure of it once more); one whose review
        // found nothing cannot move, and is judged by its path. A path judged as it stands must not
        // resolve elsewhere than when it was judged.
        QString judged = key;
        if (item.reviewed && item.reviewed->item) {
            if (*current != *item.reviewed) {
                SafetyGuard::logKept(key, QStringLiteral("leads to another item than the one reviewed"));
                result.failures.insert(key, L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요"));
                continue;
            }
            judged = item.reviewed->where;
        } else if (!item.reviewed && SafetyGuard::normalized(key) != key) {
            SafetyGuard::logKept(key, QStringLiteral("resolves elsewhere now"));
            result.failures.insert(key, L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요"));
            continue;
        }
        if (const auto refused = SafetyGuard::blockReason(judged, removingApps, places)) {
            SafetyGuard::logKept(key, *refused);
            result.failures.insert(key, L("Mac에 꼭 필요한 곳이라 그대로 뒀어요"));
            continue;
        }
        keys << key;
        batch << TrashItem{key, item.reviewed};
    }
    if (keys.isEmpty())
        return result;

    const QList<TrashMove> moves = trash.recycle(batch);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const TrashMove move = i < moves.size() ? moves.at(i) : TrashMove{};
        if (move.ok() && !move.path.isEmpty()) {
            result.moved.insert(keys.at(i), move.path);
            if (move.fileID)
                result.fileIDs.insert(keys.at(i), *move.fileID);
            continue;
        }
        if (move.ok())
            continue; // moved without saying where: in neither map, as the caller expects
        result.failures.insert(keys.at(i), reason(move));
        qCCritical(lcTrash, "trashItem %s: %s (errno %d)", qUtf8Printable(keys.at(i)), qUtf8Printable(move.message),
                   move.error);
    }
    // Linux has no permission a user could grant to let a refused move through, so the hint that
    // sends them to one is never asked for here.
    result.permissionDenied = false;
    return result;
}

QCoro::Task<TrashResult> recycle(QStringList paths, QSet<QString> removingApps)
{
    return recycle(std::move(paths), &LinuxTrash::instance(), std::move(removingApps));
}

QCoro::Task<TrashResult> recycle(QStringList paths, const Trash* trash, QSet<QString> removingApps)
{
    QList<TrashItem> items;
    items.reserve(paths.size());
    for (const QString& p : paths)
        items << TrashItem{p, std::nullopt};
    return recycle(std::move(items), trash, std::move(removingApps));
}

QCoro::Task<TrashResult> recycle(QList<TrashItem> items, const Trash* trash, QSet<QString> removingApps)
{
    if (items.isEmpty())
        co_return TrashResult{};
    // Started outside the co_await expression: g++ 12 destroys temporaries of that expression twice.
    auto work = Background::run([items, trash, removingApps] { return recycleNow(items, *trash, removingApps); });
    co_return co_await work;
}

} // namespace tidora::Trasher
