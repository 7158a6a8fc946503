// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the large files pane on a sample home to PNG, in Korean, English and English with large
// text, each as it opens and with the card of application-owned files open and a file chosen; the
// whole page, not only what fits a window:
//   scripts/demo-home DIR && tidora-largefiles-screens OUT_DIR DIR
// The bundles in the home's Applications folder stand in for the installed list.
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/largefiles/AppOwnedCard.h"
#include "features/largefiles/LargeFileList.h"
#include "features/largefiles/LargeFileRow.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/largefiles/LargeFilesView.h"
#include "ui/SelectBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTextStream>

using namespace tidora;

namespace {

bool shoot(LargeFilesView& view, const QString& out)
{
    const QScrollArea* scroll = view.scrollArea();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    view.resize(1100, std::max(800, scroll->widget()->sizeHint().height()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = test::renderToPng(&view, out);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << out << "\n";
    return ok;
}

bool render(const QString& home, const QString& out, const test::ScreenVariant& v)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(v.language, v.largeText);
    AppModel model;
    LargeFilesView view(model);
    view.resize(1100, 800);
    view.show();
    if (!test::spinUntil([&] { return model.largeFiles().scanned() && !model.largeFiles().isScanning(); }, 60000)) {
        QTextStream(stderr) << "the scan did not finish\n";
        return false;
    }
    bool ok = shoot(view, out + QStringLiteral("/largefiles-") + v.folder + QStringLiteral(".png"));
    // The second picture also has a file chosen, so the bar and a chosen row show.
    view.appOwnedCard()->header()->click();
    if (!view.list()->rows().isEmpty())
        view.list()->rows().first()->selectBox()->click();
    ok = shoot(view, out + QStringLiteral("/largefiles-") + v.folder + QStringLiteral("-open.png")) && ok;
    AppPaths::defaults()->remove(QStringLiteral("largeText"));
    Loc::shared().setLanguage(AppLanguage::system);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    test::prepareOffscreen();
    QApplication app(argc, argv);
    test::prepareScreens();
    const auto paths = test::screenToolPaths(argc, argv, "tidora-largefiles-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants())
        ok = render(home, out, v) && ok;
    return ok ? 0 : 1;
}
