// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the caches pane on a sample home to PNG, in Korean, English and English with large text,
// with motion switched off; the whole list, not only what fits a window:
//   scripts/demo-home DIR && tidora-caches-screens OUT_DIR DIR
// The sample home's Slack is shown as running, so the running mark appears too.
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/caches/CachesView.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTextStream>

using namespace tidora;

namespace {

bool render(const QString& home, const QString& out, AppLanguage language, bool large)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(language, large);
    AppModel model;
    model.caches().setRunningProbe([] {
        return RunningApps::fromList(
            {{1, QStringLiteral("/Applications/Slack.app"), QStringLiteral("com.tinyspeck.slackmacgap")}});
    });
    CachesView view(model);
    view.resize(1100, 800);
    view.show();
    if (!test::spinUntil([&] { return model.caches().scanned() && !model.caches().isScanning(); }, 60000)) {
        QTextStream(stderr) << "the scan did not finish\n";
        return false;
    }
    // Tall enough for the whole list.
    const auto* scroll = view.findChild<QScrollArea*>();
    view.resize(1100, std::max(800, scroll->widget()->sizeHint().height()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = test::renderToPng(&view, out);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << out << "\n";
    AppPaths::defaults()->remove(QStringLiteral("largeText"));
    Loc::shared().setLanguage(AppLanguage::system);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto paths = test::screenToolPaths(argc, argv, "tidora-caches-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants()) {
        const QString file = out + QStringLiteral("/caches-") + v.folder + QStringLiteral(".png");
        ok = render(home, file, v.language, v.largeText) && ok;
    }
    return ok ? 0 : 1;
}
