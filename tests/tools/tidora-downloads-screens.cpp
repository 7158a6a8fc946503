// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the Downloads pane on a sample home to PNG, in Korean, English and English with large
// text: the whole page as it opens, and the prompt shown when the folder cannot be listed (the
// refusal injected, as root reads every folder):
//   scripts/demo-home DIR && tidora-downloads-screens OUT_DIR DIR
// The bundles in the home's Applications folder stand in for the installed list.
#include "support/FaultyDirReader.h"
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/downloads/DownloadsStore.h"
#include "features/downloads/DownloadsView.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTextStream>

using namespace tidora;

namespace {

bool shoot(DownloadsView& view, const QString& out)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    view.resize(1100, std::max(800, view.scrollArea()->widget()->sizeHint().height()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = test::renderToPng(&view, out);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << out << "\n";
    return ok;
}

bool render(const QString& home, const QString& out, const test::ScreenVariant& v, bool refused)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(v.language, v.largeText);
    AppModel model;
    test::FaultyDirReader reader;
    if (refused) {
        reader.refuse(DownloadsStore::folder(), EACCES);
        model.downloads().setDirReader(&reader);
    }
    DownloadsView view(model);
    view.resize(1100, 800);
    view.show();
    if (!test::spinUntil([&] { return model.downloads().scanned() && !model.downloads().isScanning(); }, 60000)) {
        QTextStream(stderr) << "the scan did not finish\n";
        return false;
    }
    const QString name = QStringLiteral("/downloads-") + v.folder + (refused ? QStringLiteral("-access") : QString());
    const bool ok = shoot(view, out + name + QStringLiteral(".png"));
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
    const auto paths = test::screenToolPaths(argc, argv, "tidora-downloads-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants())
        for (bool refused : {false, true})
            ok = render(home, out, v, refused) && ok;
    return ok ? 0 : 1;
}
