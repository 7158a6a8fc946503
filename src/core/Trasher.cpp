#include "core/Trasher.h"

#include "core/Background.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcTrash, "tidora.trash")

namespace tidora::Trasher {

TrashResult fallback(const QStringList& paths, const Trash& trash)
{
    TrashResult result;
    for (const QString& path : paths) {
        const QString key = QDir::cleanPath(path);
        const QByteArray native = QFile::encodeName(key);
        struct stat st {};
        // A dangling link is still an item to move; only a path with nothing at all is gone.
        if (::stat(native.constData(), &st) != 0 && !(::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))) {
            result.failures.insert(key, L("이미 없는 파일이에요"));
            continue;
        }
        const TrashMove move = trash.put(key);
        if (move.ok()) {
            if (!move.path.isEmpty())
                result.moved.insert(key, move.path);
            continue;
        }
        if (move.error == EACCES || move.error == EPERM) {
            result.permissionDenied = true;
            result.failures.insert(key, L("macOS가 접근을 막았어요 (권한 필요)"));
        } else {
            result.failures.insert(key, move.message);
        }
        qCCritical(lcTrash, "trashItem %s: %s (errno %d)", qUtf8Printable(path), qUtf8Printable(move.message),
                   move.error);
    }
    return result;
}

QCoro::Task<TrashResult> recycle(QStringList paths)
{
    return recycle(std::move(paths), &LinuxTrash::instance());
}

QCoro::Task<TrashResult> recycle(QStringList paths, const Trash* trash)
{
    TrashResult result;
    if (paths.isEmpty())
        co_return result;

    // The work is started outside the co_await expression: g++ 12 destroys temporaries of that
    // expression twice, and a lambda holding a QStringList would be released twice.
    auto batchWork = Background::run([paths, trash] { return trash->recycle(paths); });
    const TrashBatch batch = co_await batchWork;
    if (!batch.error.isEmpty())
        qCCritical(lcTrash, "recycle: %s", qUtf8Printable(batch.error));
    result.moved = batch.moved;

    QStringList remaining;
    for (const QString& p : paths) {
        if (!result.moved.contains(QDir::cleanPath(p)))
            remaining << p;
    }
    if (remaining.isEmpty())
        co_return result;

    auto singleWork = Background::run([remaining, trash] { return fallback(remaining, *trash); });
    const TrashResult single = co_await singleWork;
    for (auto it = single.moved.begin(); it != single.moved.end(); ++it) {
        if (!result.moved.contains(it.key()))
            result.moved.insert(it.key(), it.value());
    }
    for (auto it = single.failures.begin(); it != single.failures.end(); ++it) {
        if (!result.failures.contains(it.key()))
            result.failures.insert(it.key(), it.value());
    }
    result.permissionDenied = single.permissionDenied;
    co_return result;
}

} // namespace tidora::Trasher
