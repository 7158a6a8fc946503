// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the overview on a sample home to PNG in Korean, English and English with the larger
// text, as it opens and in injected states (low space without full disk access and an unreadable
// Trash; the first quick scan with the Trash not yet measured; a Trash just emptied elsewhere and
// a large Trash):
//   scripts/demo-home DIR && tidora-overview-screens OUT_DIR DIR
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/overview/OverviewView.h"
#include "features/settings/AccessStore.h"
#include "features/trash/TrashStore.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QSemaphore>
#include <QTextStream>

using namespace tidora;

namespace {

enum class State { opened, lowSpace, measuring, emptied };

const char* suffix(State s)
{
    switch (s) {
    case State::opened:
        return "";
    case State::lowSpace:
        return "-lowspace";
    case State::measuring:
        return "-measuring";
    case State::emptied:
        return "-emptied";
    }
    return "";
}

TrashStore::Measurement measurement(qint64 total, qint64 available, bool readable = true)
{
    TrashStore::Measurement m;
    m.info.total = total;
    m.info.local = total;
    m.info.count = total > 0 ? 3 : 0;
    m.info.readable = readable;
    m.available = available;
    return m;
}

bool render(const QString& home, const QString& out, const test::ScreenVariant& v, State state)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(v.language, v.largeText);
    AppModel model;
    AppModel::setCurrent(&model);
    OverviewView::Environment env;
    QSemaphore held;
    switch (state) {
    case State::opened:
        break;
    case State::lowSpace:
        env.storage = [] { return StorageInfo{500'000'000'000, 21'300'000'000}; };
        model.access().setProbe([] { return false; });
        model.access().refresh();
        model.trash().setMeasure([](TrashSizeCache&) { return measurement(0, 21'300'000'000, false); });
        break;
    case State::measuring:
        // The first quick scan is under way and the Trash has not been measured yet.
        model.setIsSmartScanning(true);
        model.trash().setMeasure([&held](TrashSizeCache&) {
            held.acquire();
            return measurement(0, 0);
        });
        break;
    case State::emptied:
        model.trash().setFreedHold(std::chrono::minutes(1));
        break;
    }
    QWidget window;
    window.resize(1000, 800);
    auto* view = new OverviewView(model, env, &window);
    view->resize(window.size());
    window.show();
    bool settled = test::spinUntil([&] { return view->startedUp() || state == State::measuring; }, 60000);
    if (state == State::emptied) {
        // 12 GB in the Trash, then gone with the space back: an emptying noticed outside Tidora.
        model.trash().setMeasure([](TrashSizeCache&) { return measurement(12'400'000'000, 30'000'000'000); });
        QCoro::waitFor(model.trash().measureNow());
        model.trash().setMeasure([](TrashSizeCache&) { return measurement(0, 42'400'000'000); });
        QCoro::waitFor(model.trash().measureNow());
    }
    test::spinUntil([] { return false; }, 300);
    view->resize(1000, std::max(800, view->scrollArea()->widget()->sizeHint().height()));
    window.resize(view->size());
    test::spinUntil([] { return false; }, 100);
    const QString file =
        out + QStringLiteral("/overview-") + v.folder + QString::fromLatin1(suffix(state)) + QStringLiteral(".png");
    const bool ok = settled && test::renderToPng(view, file);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << file << "\n";
    held.release(8);
    delete view;
    model.setIsSmartScanning(false);
    test::spinUntil([&] { return !model.trash().running() && !model.isSmartScanning(); }, 60000);
    AppModel::setCurrent(nullptr);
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
    const auto paths = test::screenToolPaths(argc, argv, "tidora-overview-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants())
        for (State s : {State::opened, State::lowSpace, State::measuring, State::emptied})
            ok = render(home, out, v, s) && ok;
    return ok ? 0 : 1;
}
