// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the review pane on a sample home to PNG, in Korean, English and English with large text:
// the start screen, the progress screen (steps set by hand, one of them running), the results of a
// real review of the home, and the detail of a group with the inspector for each kind of item:
//   scripts/demo-home DIR && tidora-review-screens OUT_DIR DIR
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/Spin.h"

#include "app/MainWindow.h"
#include "app/Sidebar.h"
#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/PanePage.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QSet>
#include <QTextStream>

using namespace tidora;

namespace {

// As wide as the pane is in a window of the default width, beside the sidebar.
int paneWidth()
{
    return MainWindow::kDefaultWidth - qRound(Sidebar::widthFor(TextSize::large()));
}

bool shoot(ReviewView& view, const QString& out, int height = 800)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    view.resize(paneWidth(), height);
    test::spinUntil([] { return false; }, 50);
    const bool ok = test::renderToPng(&view, out);
    QTextStream(ok ? stdout : stderr) << (ok ? "" : "could not write ") << out << "\n";
    return ok;
}

QString kindOf(const ReviewItem& item)
{
    if (item.appURL)
        return QStringLiteral("app");
    if (item.link)
        return QStringLiteral("link");
    if (item.id == QStringLiteral("snapshots"))
        return QStringLiteral("snapshots");
    if (item.infoOnly)
        return QStringLiteral("info");
    switch (item.risk) {
    case Risk::safe:
        return item.selected ? QStringLiteral("safe-chosen") : QStringLiteral("safe");
    case Risk::check:
        return QStringLiteral("check");
    case Risk::danger:
        break;
    }
    return QStringLiteral("danger");
}

bool render(const QString& home, const QString& out, const test::ScreenVariant& v)
{
    test::ShownHome sample(home);
    if (!sample.isValid())
        return false;
    test::useLanguage(v.language, v.largeText);
    AppModel model;
    model.setPane(Pane::review);
    ReviewView view(model);
    view.resize(paneWidth(), 800);
    view.show();
    const QString prefix = out + QStringLiteral("/review-");
    const QString suffix = QLatin1Char('-') + v.folder + QStringLiteral(".png");
    bool ok = shoot(view, prefix + QStringLiteral("start") + suffix);

    QList<ReviewStep> steps = ReviewStore::plan();
    const qint64 found[] = {0, 812'000'000, 2'400'000'000, 96'000'000};
    for (int i = 0; i < 4; ++i) {
        steps[i].state = ReviewStep::State::done;
        steps[i].found = found[i];
    }
    steps[4].state = ReviewStep::State::running;
    model.review().setSteps(steps);
    model.review().setPhase(ReviewStore::Phase::scanning);
    ok = shoot(view, prefix + QStringLiteral("progress") + suffix, 900) && ok;
    model.review().setPhase(ReviewStore::Phase::idle);

    model.review().start(model);
    if (!test::spinUntil([&] { return model.review().phase() == ReviewStore::Phase::done; }, 120000)) {
        QTextStream(stderr) << "the review did not finish\n";
        return false;
    }
    test::spinUntil([] { return false; }, 300);
    ok = shoot(view, prefix + QStringLiteral("results") + suffix, 1100) && ok;

    QSet<QString> kinds;
    for (const ReviewGroup& g : model.review().groups())
        for (const ReviewItem& item : g.items) {
            const QString kind = kindOf(item);
            if (kinds.contains(kind))
                continue;
            kinds.insert(kind);
            model.setReviewGroup(g.id);
            view.setFocusedItem(item.id);
            test::spinUntil([] { return false; }, 300); // lets a related-file search answer
            ok = shoot(view, prefix + QStringLiteral("detail-") + g.id + QLatin1Char('-') + kind + suffix) && ok;
            model.setReviewGroup(std::nullopt);
        }
    AppPaths::defaults()->remove(QStringLiteral("largeText"));
    Loc::shared().setLanguage(AppLanguage::system);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto paths = test::screenToolPaths(argc, argv, "tidora-review-screens");
    if (!paths)
        return 2;
    const QString& out = paths->out;
    const QString& home = paths->home;
    bool ok = true;
    for (const test::ScreenVariant& v : test::screenVariants())
        ok = render(home, out, v) && ok;
    return ok ? 0 : 1;
}
