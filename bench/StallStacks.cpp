// SPDX-License-Identifier: GPL-3.0-or-later
#include "StallStacks.h"

#include <QProcess>
#include <QRegularExpression>
#include <array>
#include <atomic>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <time.h>

namespace tidora::bench {

namespace {

constexpr int kFrames = 48;
constexpr int kSamples = 6;
// The first sample comes once the event has run this long, the next ones this far apart.
constexpr qint64 kFirstNs = 14'000'000;
constexpr qint64 kEveryNs = 6'000'000;

struct Sample {
    std::array<void*, kFrames> frames{};
    std::atomic<int> depth{0};
    qint64 atNs = 0;
};

std::array<Sample, kSamples> g_samples;
std::atomic<int> g_taken{0};
std::atomic<qint64> g_startNs{0};
pthread_t g_main{};

qint64 nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void onSignal(int)
{
    const int slot = g_taken.load();
    if (slot >= kSamples)
        return;
    Sample& s = g_samples[size_t(slot)];
    s.depth.store(::backtrace(s.frames.data(), kFrames));
    s.atNs = nowNs() - g_startNs.load();
    g_taken.store(slot + 1);
}

void watch()
{
    qint64 lastStart = 0;
    qint64 lastSample = 0;
    for (;;) {
        ::usleep(1000);
        const qint64 start = g_startNs.load();
        if (start == 0)
            continue;
        if (start != lastStart) {
            lastStart = start;
            lastSample = 0;
        }
        const qint64 now = nowNs();
        if (now - start < kFirstNs || (lastSample && now - lastSample < kEveryNs) || g_taken.load() >= kSamples)
            continue;
        lastSample = now;
        ::pthread_kill(g_main, SIGPROF);
    }
}

QString demangled(const char* name)
{
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString text = QString::fromLatin1(status == 0 && out ? out : name);
    std::free(out);
    return text;
}

// addr2line gives names to our own functions, which the dynamic symbol table does not hold.
QString fromAddr2line(const char* file, quintptr offset)
{
    QProcess p;
    p.start(QStringLiteral("addr2line"), {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-i"),
                                          QStringLiteral("-e"), QString::fromLocal8Bit(file),
                                          QStringLiteral("0x%1").arg(offset, 0, 16)});
    if (!p.waitForFinished(5000))
        return {};
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Inlined frames come first: the innermost name, then where it sits, then the functions around it.
    QStringList names;
    for (int i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] != QLatin1String("??"))
            names << lines[i];
    return names.join(QStringLiteral(" < "));
}

QString symbolise(void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return QStringLiteral("?");
    const QString module = QString::fromLocal8Bit(info.dli_fname).section(QLatin1Char('/'), -1);
    if (info.dli_sname)
        return demangled(info.dli_sname) + QStringLiteral("  [") + module + QLatin1Char(']');
    const quintptr offset = quintptr(address) - quintptr(info.dli_fbase) - 1;
    const QString name = fromAddr2line(info.dli_fname, offset);
    return (name.isEmpty() ? QStringLiteral("?") : name) + QStringLiteral("  [") + module + QLatin1Char(']');
}

} // namespace

StallStacks& StallStacks::instance()
{
    static StallStacks stacks;
    return stacks;
}

StallStacks::StallStacks()
{
    m_enabled = qEnvironmentVariableIsSet("TIDORA_STALL_STACKS");
    if (!m_enabled)
        return;
    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    g_main = ::pthread_self();
    struct sigaction action {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPROF, &action, nullptr);
    std::thread(&watch).detach();
}

void StallStacks::eventStarted()
{
    if (!m_enabled)
        return;
    g_taken.store(0);
    g_startNs.store(nowNs());
}

void StallStacks::eventEnded()
{
    if (m_enabled)
        g_startNs.store(0);
}

QStringList StallStacks::takeStacks()
{
    QStringList stacks;
    if (!m_enabled)
        return stacks;
    const int taken = g_taken.exchange(0);
    for (int i = 0; i < taken; ++i) {
        const Sample& s = g_samples[size_t(i)];
        QStringList frames;
        // The first two frames are the handler and the signal trampoline.
        for (int f = 2; f < s.depth.load(); ++f) {
            const QString name = symbolise(s.frames[size_t(f)]);
            // Below the event's own delivery the frames are the event loop's, the same every time.
            if (name.startsWith(QLatin1String("QApplication::notify")) || name.contains(QLatin1String("RecordingApp")))
                break;
            frames << name;
        }
        stacks << QStringLiteral("sample at %1 ms:\n          ").arg(s.atNs / 1'000'000)
                      + frames.join(QStringLiteral("\n          "));
    }
    return stacks;
}

} // namespace tidora::bench
