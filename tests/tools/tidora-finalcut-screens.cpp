// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the Final Cut pane to PNG, in Korean, English and English with large text, motion off:
//   scripts/demo-home DIR && tidora-finalcut-screens OUT_DIR DIR
// finalcut-<v>.png        the sample home's libraries with Final Cut Pro shown as running (the banner)
// finalcut-<v>-alert.png  the question asked before proxies join the clean-up
// finalcut-<v>-none.png   an empty home: no library anywhere
// finalcut-<v>-clean.png  three libraries, none holding cache media
#include "support/FCPFixtures.h"
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/finalcut/FCPIncludeAlert.h"
#include "features/finalcut/FCPKindCard.h"
#include "features/finalcut/FCPStore.h"
#include "features/finalcut/FinalCutView.h"
#include "platform/RunningApps.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QTextStream>

using namespace tidora;

namespace {

// Only the home's Movies folder is searched, so nothing outside the home shows up.
QCoro::Task<QStringList> noSearch()
{
    co_return QStringList{};
}

bool shoot(QWidget* widget, const QString& file)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = test::renderToPng(widget, file);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << file << "\n";
    return ok;
}

struct Pane {
    AppModel model;
    FinalCutView view{model};

    // Shows the pane on the current home and waits for its scan (and, when running, the banner).
    bool open(bool finalCutRunning)
    {
        model.fcp().setSearch(&noSearch);
        view.setRunningSource([finalCutRunning] {
            if (!finalCutRunning)
                return RunningApps::fromList({});
            return RunningApps::fromList(
                {{4242, QStringLiteral("/Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut")}});
        });
        view.resize(1100, 800);
        view.show();
        const bool settled = test::spinUntil(
            [&] { return model.fcp().scanned() && !model.fcp().isScanning() && view.running() == finalCutRunning; },
            60000);
        if (!settled)
            QTextStream(stderr) << "the pane did not settle\n";
        return settled;
    }
};

// Renders on the current home in the variant's language and text size, which are put back before
// the home goes (they are stored in its settings).
bool inVariant(const test::ScreenVariant& v, const std::function<bool()>& render)
{
    test::useLanguage(v.language, v.largeText);
    const bool ok = render();
    AppPaths::defaults()->remove(QStringLiteral("largeText"));
    Loc::shared().setLanguage(AppLanguage::system);
    return ok;
}

bool renderSample(const QString& home, const QString& prefix, const test::ScreenVariant& v)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    return inVariant(v, [&] {
        Pane pane;
        if (!pane.open(true))
            return false;
        bool ok = shoot(&pane.view, prefix + QStringLiteral(".png"));
        pane.view.kindCard(FCPKind::proxy)->click();
        FCPIncludeAlert* alert = pane.view.includeAlert();
        return alert && shoot(alert->window(), prefix + QStringLiteral("-alert.png")) && ok;
    });
}

bool renderEmpty(const QString& file, const std::function<void(test::TestHome&)>& fill, const test::ScreenVariant& v)
{
    test::TestHome scratch;
    fill(scratch);
    return inVariant(v, [&] {
        Pane pane;
        return pane.open(false) && shoot(&pane.view, file);
    });
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto paths = test::screenToolPaths(argc, argv, "tidora-finalcut-screens");
    if (!paths)
        return 2;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants()) {
        const QString prefix = paths->out + QStringLiteral("/finalcut-") + v.folder;
        ok = renderSample(paths->home, prefix, v) && ok;
        ok = renderEmpty(
                 prefix + QStringLiteral("-none.png"), [](test::TestHome&) {}, v) &&
             ok;
        ok = renderEmpty(
                 prefix + QStringLiteral("-clean.png"),
                 [](test::TestHome& h) {
                     for (const char* name : {"Trip", "Interview", "Archive"})
                         test::fcpOriginals(h, QStringLiteral("Movies/%1.fcpbundle/Event").arg(QLatin1String(name)),
                                            {QStringLiteral("Clip.mov")});
                 },
                 v) &&
             ok;
    }
    return ok ? 0 : 1;
}
