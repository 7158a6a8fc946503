// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the applications pane of the main window on a sample home to PNG, in Korean, English and
// English with large text: as it opens, and with an application's related files open, one graded
// check ticked, and a search typed:
//   scripts/demo-home DIR && tidora-apps-screens OUT_DIR DIR [APP]
// APP names the application opened onto its files (Figma by default).
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "app/DetailArea.h"
#include "app/RootView.h"
#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/apps/AppDetailCard.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverRow.h"
#include "features/apps/UninstallView.h"
#include "ui/SelectBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace tidora;

namespace {

bool shoot(QWidget& window, const QString& out)
{
    test::spinUntil([] { return false; }, 300);
    const bool ok = test::renderToPng(&window, out);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << out << "\n";
    return ok;
}

bool settled(const UninstallView& view)
{
    return view.selection() && view.leftoversOf() == view.selection() && !view.loadingLeftovers();
}

bool render(const QString& home, const QString& out, const test::ScreenVariant& v, const QString& pick)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(v.language, v.largeText);
    AppPaths::defaults()->remove(QStringLiteral("appsTab"));
    AppModel model;
    AppModel::setCurrent(&model);
    RootView root(model, Loc::shared(), nullptr);
    root.resize(1240, 800);
    root.show();
    model.setPane(Pane::apps);
    auto* hub = qobject_cast<AppsHubView*>(root.detail()->paneView());
    UninstallView* view = hub ? hub->uninstallView() : nullptr;
    if (!view || !test::spinUntil([&] { return settled(*view); }, 60000)) {
        QTextStream(stderr) << "the list did not settle\n";
        return false;
    }
    bool ok = shoot(root, out + QStringLiteral("/apps-") + v.folder + QStringLiteral(".png"));

    // An application with files graded check, its files open and its data folder ticked.
    for (const InstalledApp& app : model.installed().apps())
        if (app.name == pick)
            view->select(app.url);
    test::spinUntil([&] { return settled(*view); }, 30000);
    view->setShowFiles(true);
    if (AppDetailCard* card = view->detailCard())
        for (LeftoverRow* row : card->fileRows())
            if (row->selectBox()) {
                row->selectBox()->click();
                break;
            }
    view->setSearch(QStringLiteral("i"));
    ok = shoot(root, out + QStringLiteral("/apps-") + v.folder + QStringLiteral("-files.png")) && ok;
    AppModel::setCurrent(nullptr);
    AppPaths::defaults()->remove(QStringLiteral("largeText"));
    Loc::shared().setLanguage(AppLanguage::system);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto paths = test::screenToolPaths(argc, argv, "tidora-apps-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    const QString pick = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Figma");
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants())
        ok = render(home, out, v, pick) && ok;
    return ok ? 0 : 1;
}
