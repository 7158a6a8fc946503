// SPDX-License-Identifier: GPL-3.0-or-later
// Every pane fits the window, in every interface language, with the desktop's text at its own size
// and scaled by 1.5, at the window's default size, at its minimum and at the smallest a small screen
// leaves it: no text cut off at an edge, no page wider than its pane. A text that does not fit wraps,
// is shortened on purpose (whole in its tooltip) or scrolls.
#include "EveryPaneSample.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "core/AppLanguage.h"
#include "core/AppPaths.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/LeftoversFixture.h"
#include "ui/AppStyle.h"

#include "support/ClippedText.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// The languages in groups, one test each, so the groups run side by side in the suite's shards.
constexpr int kGroups = 6;

QList<AppLanguage> languagesOfGroup(int group)
{
    QList<AppLanguage> languages;
    int i = 0;
    for (const AppLanguage language : AppLanguages::all())
        if (language != AppLanguage::system && i++ % kGroups == group)
            languages << language;
    return languages;
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A terabyte disk with 40 % free: the figures the overview shows, whatever disk the test home is on.
constexpr qint64 kDisk = 1'000'000'000'000;
constexpr qint64 kFree = 400'000'000'000;

class EveryPaneFits : public test::ShellTest, public ::testing::WithParamInterface<int> {
protected:
    EveryPaneFits()
    {
        test::fillEveryPane(home);
        qputenv("TIDORA_FAKE_LSREGISTER_OUT",
                QFile::encodeName(home.file(QStringLiteral("answers/dump.txt"),
                                            QByteArray("path: /Applications/X.app\nidentifier: com.x.app\n"))));
        model = std::make_unique<AppModel>();
        AppModel::setCurrent(model.get());
        model->largeFiles().setScanner(
            [files = test::everyPaneLargeFiles(home)](qint64, const QList<InstalledApp>&) { return files; });
        model->setStorageReader([] { return StorageInfo{kDisk, kFree}; });
    }
    ~EveryPaneFits() override
    {
        AppStyle::setDesktopTextScale(1);
        AppModel::setCurrent(nullptr);
    }

    // What `window` cuts off now, each line saying where; waits a little for a pane still coming to
    // rest (wrapped texts take their height on a later pass of the layout).
    static QStringList cuts(MainWindow& window, const QString& where)
    {
        const auto find = [&] {
            QStringList found;
            for (const test::ClippedText& clip : test::clippedText(&window))
                found << where + QStringLiteral(": ") + test::describe(clip);
            for (const QString& area : test::overflowingScrollAreas(&window))
                found << where + QStringLiteral(": content wider than ") + area;
            return found;
        };
        QStringList found = find();
        if (!found.isEmpty() && test::spinUntil([&] { return (found = find()).isEmpty(); }, 2000))
            return {};
        return found;
    }

    test::OrphanTools tools{home};
    std::unique_ptr<AppModel> model;
    AppDelegate delegate{[] {}};
};

} // namespace

TEST_P(EveryPaneFits, AtEverySizeAndTextScale)
{
    QScreen* desk = screenNamed(QStringLiteral("desk"));
    QScreen* small = screenNamed(QStringLiteral("small"));
    ASSERT_TRUE(desk && small) << "the tests' offscreen platform has a desktop screen and a small one";
    Loc loc;
    MainWindow window(*model, delegate, &loc, false);
    delegate.setEndAction([] {});
    window.show();
    struct Size {
        const char* name;
        QScreen* screen;
        std::optional<QSize> size; // none: the window's minimum on that screen
    };
    const Size sizes[] = {
        {"default size", desk, QSize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight)},
        {"minimum", desk, std::nullopt},
        {"smallest on a small screen", small, std::nullopt},
    };
    QStringList cut;
    for (const qreal scale : {1.0, 1.5}) {
        AppStyle::setDesktopTextScale(scale);
        for (const AppLanguage language : languagesOfGroup(GetParam())) {
            loc.setLanguage(language);
            const QString code = AppLanguages::code(language);
            ASSERT_TRUE(test::spinUntil([&] {
                return window.contentIdentity() ==
                       code + (scale == 1 ? QStringLiteral("-false") : QStringLiteral("-false-text1.5"));
            })) << window.contentIdentity().toStdString();
            for (const Pane pane : Panes::all()) {
                model->setPane(pane);
                // What the pane starts on showing begins, and the model finishes it.
                QCoreApplication::processEvents();
                ASSERT_TRUE(test::spinUntil([&] { return !test::modelBusy(*model); }, 60000))
                    << Panes::rawValue(pane).toStdString();
                for (const Size& size : sizes) {
                    if (window.screen() != size.screen) {
                        window.setScreen(size.screen);
                        window.layout()->activate();
                    }
                    window.resize(size.size.value_or(window.minimumSize()));
                    // Layouts only (wrapped texts take their height on a later pass): a full turn
                    // of the event loop would paint the window too, which the check does not need.
                    for (int i = 0; i < 3; ++i)
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    cut << cuts(window, QStringLiteral("%1, text ×%2, %3, %4")
                                            .arg(code)
                                            .arg(scale)
                                            .arg(Panes::rawValue(pane), QLatin1String(size.name)));
                }
            }
        }
    }
    for (const QString& line : cut)
        ADD_FAILURE() << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryPaneFits, ::testing::Range(0, kGroups));
