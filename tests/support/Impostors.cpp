// SPDX-License-Identifier: GPL-3.0-or-later
#include "Impostors.h"

#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tidora::test::Impostors {

namespace {

void makeParent(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
}

void link(const QString& path, const QString& target)
{
    makeParent(path);
    QFile::link(target, path);
}

void write(const QString& path, const QByteArray& content)
{
    makeParent(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

} // namespace

QString victimPath(const TestHome& home)
{
    return home.path(QStringLiteral("Documents/notes.txt"));
}

QString othersPath(const TestHome& home)
{
    return home.path(QStringLiteral("shared/thesis.odt"));
}

QByteArray victimContent()
{
    return QByteArrayLiteral("the user's own words\n");
}

QList<Case> all()
{
    QList<Case> cases{
        {"a FIFO", true,
         [](TestHome&, const QString& path, qint64) {
             makeParent(path);
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
         }},
        {"a link to /dev/zero", true,
         [](TestHome&, const QString& path, qint64) { link(path, QStringLiteral("/dev/zero")); }},
        {"a link to a file of the user's", true,
         [](TestHome& home, const QString& path, qint64) {
             home.file(QDir(home.root()).relativeFilePath(victimPath(home)), victimContent());
             link(path, victimPath(home));
         }},
        {"a link to another user's file", true,
         [](TestHome& home, const QString& path, qint64) {
             const QString other = home.file(QDir(home.root()).relativeFilePath(othersPath(home)), victimContent());
             if (::geteuid() == 0)
                 (void)::chown(QFile::encodeName(other).constData(), 65534, 65534);
             link(path, other);
         }},
        {"a folder", true,
         [](TestHome&, const QString& path, qint64) {
             QDir().mkpath(path);
             QFile f(path + QStringLiteral("/inside"));
             (void)f.open(QIODevice::WriteOnly);
         }},
        {"a file others can write", true,
         [](TestHome&, const QString& path, qint64) {
             write(path, "written by anyone\n");
             ::chmod(QFile::encodeName(path).constData(), 0666);
         }},
        {"a huge file", false,
         [](TestHome&, const QString& path, qint64 hugeBytes) {
             makeParent(path);
             QFile f(path);
             if (f.open(QIODevice::WriteOnly))
                 f.resize(hugeBytes);
         }},
    };
    // Only root can give a file another owner.
    if (::geteuid() == 0)
        cases.append({"a file of another user's", true, [](TestHome&, const QString& path, qint64) {
                          write(path, "planted by someone else\n");
                          (void)::chown(QFile::encodeName(path).constData(), 65534, 65534);
                      }});
    return cases;
}

bool victimsUntouched(const TestHome& home)
{
    const auto same = [](const QString& path) { return !QFileInfo::exists(path) || readAll(path) == victimContent(); };
    return same(victimPath(home)) && same(othersPath(home));
}

QStringList namesStartingWith(const QString& folder, const QString& prefix)
{
    return QDir(folder).entryList({prefix + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool finishesAlone(const std::function<void()>& work, const QString& path)
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::thread worker([&] {
        work();
        const std::lock_guard hold(lock);
        done = true;
        changed.notify_all();
    });
    bool finished = false;
    {
        std::unique_lock hold(lock);
        finished = changed.wait_for(hold, std::chrono::seconds(20), [&] { return done; });
    }
    if (!finished) {
        // A reader blocked opening the FIFO goes on once a writer comes and goes.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    return finished;
}

qint64 peakMemory()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace tidora::test::Impostors
