// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeftoversFixture.h"

#include "features/leftovers/OfflineApps.h"
#include "features/leftovers/OrphanStore.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using namespace std::chrono_literals;
using test::TestHome;

namespace {

enum class Fault { none, absent, failing, hanging, empty };

// PATH holds the fake tools except `absent`, then the system's folders the fakes themselves need.
struct ToolPath {
    ToolPath(TestHome& h, const QString& absent) : m_old(qgetenv("PATH"))
    {
        const QString bin = h.dir(QStringLiteral("fake-bin"));
        for (const char* tool : {"lsregister", "pluginkit", "mdfind"})
            if (absent != QLatin1String(tool))
                QFile::link(QStringLiteral(TIDORA_FAKE_BIN "/") + QLatin1String(tool),
                            bin + QLatin1Char('/') + QLatin1String(tool));
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
    }
    ~ToolPath() { qputenv("PATH", m_old); }
    QByteArray m_old;
};

} // namespace

// Every way a tool can fail leaves the collection empty; Spotlight's empty listing is its normal
// answer ("no such application"), so only there does an orphan come out.
TEST(OrphanTools, FailuresGiveNoOrphans)
{
    const struct {
        const char* tool;
        Fault fault;
        qsizetype orphans;
    } cases[] = {
        {"", Fault::none, 1},
        {"lsregister", Fault::absent, 0},
        {"lsregister", Fault::failing, 0},
        {"lsregister", Fault::hanging, 0},
        {"lsregister", Fault::empty, 0},
        {"pluginkit", Fault::absent, 0},
        {"pluginkit", Fault::failing, 0},
        {"pluginkit", Fault::hanging, 0},
        {"pluginkit", Fault::empty, 0},
        {"mdfind", Fault::absent, 0},
        {"mdfind", Fault::failing, 0},
        {"mdfind", Fault::hanging, 0},
        {"mdfind", Fault::empty, 1},
    };
    for (const auto& c : cases) {
        TestHome h;
        h.file(QStringLiteral("Library/Saved Application State/com.foo.bar.savedState/windows"), 4096);
        test::OrphanTools tools(h);
        qputenv("TIDORA_FAKE_LSREGISTER_OUT",
                QFile::encodeName(h.file(QStringLiteral("answers/dump.txt"),
                                         QByteArray("path: /Applications/Other.app\nidentifier: com.other.app\n"))));
        const QString tool = QString::fromLatin1(c.tool);
        const auto var = [&](const char* suffix) {
            return QByteArray("TIDORA_FAKE_" + tool.toUpper().toLatin1() + suffix);
        };
        ToolPath path(h, c.fault == Fault::absent ? tool : QString());
        if (c.fault == Fault::failing)
            qputenv(var("_EXIT").constData(), "3");
        if (c.fault == Fault::hanging)
            qputenv(var("_HANG").constData(), "1");
        if (c.fault == Fault::empty)
            qputenv(var("_OUT").constData(),
                    QFile::encodeName(h.file(QStringLiteral("answers/empty.txt"), QByteArray())));

        // Short only where a tool hangs: a loaded machine may take a while to start the others.
        const std::chrono::milliseconds limit = c.fault == Fault::hanging ? 300ms : 20000ms;
        auto places = test::placesOf(h);
        places.toolLimit = limit;
        places.offlineApps = [limit] { return OfflineApps::read(limit); };
        EXPECT_EQ(OrphanStore::collect({}, places).size(), c.orphans) << c.tool << " " << int(c.fault);
    }
}
