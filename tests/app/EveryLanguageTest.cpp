// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "core/AppLanguage.h"
#include "core/Loc.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/apps/InstalledApp.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/review/ReviewStore.h"
#include "features/settings/AccessStore.h"
#include "ui/ElidedLabel.h"

#include "support/ClippedText.h"
#include "support/PaintedText.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

bool hasHangul(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Hangul; });
}

class EveryLanguageTest : public test::ShellTest {
protected:
    EveryLanguageTest() : window(model, delegate, &loc, false)
    {
        delegate.setEndAction([] {});
        home.file(QStringLiteral("Library/Caches/com.example.editor/blob"), 64 * 1024);
        home.file(QStringLiteral("Downloads/setup.dmg"), 32 * 1024);
        window.resize(1100, 720);
        window.show();
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

QList<ReviewStep> runningSteps()
{
    QList<ReviewStep> steps = ReviewStore::plan();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        steps[i].state = i < 4    ? ReviewStep::State::done
                         : i == 4 ? ReviewStep::State::running
                                  : ReviewStep::State::waiting;
        steps[i].found = i < 4 ? 812'000'000 * i : 0;
    }
    return steps;
}

} // namespace

// Whatever language is picked, the first screen shows no Korean: every text the window paints
// comes from that language's table.
TEST_F(EveryLanguageTest, TheOverviewShowsNoKoreanInAnyLanguage)
{
    for (const AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system || language == AppLanguage::ko)
            continue;
        const QString code = AppLanguages::code(language);
        SCOPED_TRACE(code.toStdString());
        loc.setLanguage(language);
        ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == code + QStringLiteral("-false"); }));
        test::settle(model); // the start-up figures come in
        const QStringList texts = test::paintedText(&window);
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_FALSE(hasHangul(text)) << text.toStdString();
    }
}

// Every text of the window frame, the overview and the review's start fits where it is drawn, in
// every language and with either text size: nothing cut off at an edge, no pane wider than the window.
TEST_F(EveryLanguageTest, NoTextIsCutOffInAnyLanguage)
{
    // Without full disk access the overview shows its longest card too.
    model.access().setProbe([] { return false; });
    model.access().refresh();
    for (const bool large : {false, true}) {
        TextSize::shared().setLarge(large);
        for (const AppLanguage language : AppLanguages::all()) {
            if (language == AppLanguage::system)
                continue;
            const QString code = AppLanguages::code(language);
            const QString identity = code + (large ? QStringLiteral("-true") : QStringLiteral("-false"));
            SCOPED_TRACE(identity.toStdString());
            loc.setLanguage(language);
            ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == identity; }));
            // Before a review and while one runs (some steps done, one under way).
            for (const bool running : {false, true}) {
                model.review().setSteps(running ? runningSteps() : ReviewStore::plan());
                model.review().setPhase(running ? ReviewStore::Phase::scanning : ReviewStore::Phase::idle);
                for (const Pane pane : {Pane::overview, Pane::review}) {
                    model.setPane(pane);
                    // A review set running by hand never finishes: only the layouts are waited for.
                    if (running)
                        test::applyLayouts();
                    else
                        test::settle(model);
                    const std::string where = Panes::rawValue(pane).toStdString() + (running ? " (running)" : "");
                    for (const test::ClippedText& clip : test::clippedText(&window))
                        ADD_FAILURE() << where << ": " << test::describe(clip).toStdString();
                    for (const QString& area : test::overflowingScrollAreas(&window))
                        ADD_FAILURE() << where << ": content wider than " << area.toStdString();
                }
            }
            model.review().setPhase(ReviewStore::Phase::idle);
        }
    }
    TextSize::shared().setLarge(false);
}

// The figures a line is there to show survive the longest languages on every pane: no text with a
// figure is cut at an edge, and a line that is shortened keeps every digit of its whole text.
TEST_F(EveryLanguageTest, FiguresSurviveTheLongestLanguagesOnEveryPane)
{
    const auto digits = [](const QString& text) {
        QString out;
        for (QChar c : text)
            if (c.isDigit())
                out += c;
        return out;
    };
    // An app last used months ago, put in once the pane has looked for apps: its row ends in a date
    // with digits.
    InstalledApp app;
    app.url = home.path(QStringLiteral("Applications/Trip Planner.app"));
    app.name = QStringLiteral("Trip Planner");
    app.installed = QDateTime::currentDateTime().addDays(-400);
    app.lastUsed = QDateTime::currentDateTime().addDays(-240);
    app.size = 5'300'000;
    for (const AppLanguage language :
         {AppLanguage::de, AppLanguage::ru, AppLanguage::el, AppLanguage::hi, AppLanguage::fi}) {
        const QString code = AppLanguages::code(language);
        SCOPED_TRACE(code.toStdString());
        loc.setLanguage(language);
        ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == code + QStringLiteral("-false"); }));
        for (const Pane pane : Panes::all()) {
            model.setPane(pane);
            test::settle(model);
            if (pane == Pane::apps) {
                model.installed().setApps({app});
                test::settle(model);
            }
            const std::string where = Panes::rawValue(pane).toStdString();
            for (const test::ClippedText& clip : test::clippedText(&window))
                if (!digits(clip.text).isEmpty())
                    ADD_FAILURE() << where << ": " << test::describe(clip).toStdString();
            for (const ElidedLabel* label : window.findChildren<ElidedLabel*>())
                if (label->isVisible() && digits(label->shownText()) != digits(label->text()))
                    ADD_FAILURE() << where << ": \"" << label->text().toStdString() << "\" is shown as \""
                                  << label->shownText().toStdString() << "\"";
        }
    }
}
