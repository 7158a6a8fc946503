// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SettingsView.h"

#include "AccessFixture.h"
#include "support/FakeUpdates.h"
#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/language/LanguageBadge.h"
#include "features/language/LanguageButton.h"
#include "features/settings/Attention.h"
#include "features/settings/SwitchToggle.h"
#include "support/Spin.h"
#include "ui/GradientButton.h"
#include "ui/SecondaryButton.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>

using namespace tidora;

namespace {

// The model and setAccess() come from the base fixture. Each view is local to its test, so it is
// gone before the model, loc and updates it was given.
class SettingsViewTest : public test::AccessFixture {
protected:
    std::unique_ptr<SettingsView> makeView()
    {
        auto view = std::make_unique<SettingsView>(model, loc, &updates);
        view->resize(900, 1400);
        return view;
    }

    Loc loc;
    // Tests write its fields directly, which tells nobody; they emit changed() themselves when the
    // view should read them again.
    test::FakeUpdates updates;
};

TEST_F(SettingsViewTest, LanguageRowFollowsTheChoice)
{
    struct Case {
        AppLanguage chosen;
        const char* subtitle;
        AppLanguage named; // whose native name the button shows
    };
    // Following the system is the one choice where the two languages differ: the badge keeps
    // showing "system", while the button names the language that choice leads to.
    const Case cases[] = {
        {AppLanguage::system, "이 Mac의 언어를 따라가요", Loc::systemChoice()},
        {AppLanguage::ja, "어느 나라 말로 검색해도 찾을 수 있어요", AppLanguage::ja},
        {AppLanguage::ptBR, "어느 나라 말로 검색해도 찾을 수 있어요", AppLanguage::ptBR},
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLanguages::code(c.chosen).toStdString());
        loc.setLanguage(c.chosen); // the open pane follows without being rebuilt
        // The expected text is looked up after the language changed, so it is not a string left
        // over from the previous case.
        EXPECT_EQ(view->languageSubtitle()->text(), L(c.subtitle));
        EXPECT_EQ(view->languageButton()->badge()->language(), c.chosen);
        EXPECT_EQ(view->languageButton()->name(), AppLanguages::native(c.named));
    }
}

TEST_F(SettingsViewTest, LanguageButtonAsksForTheSheet)
{
    auto view = makeView();
    EXPECT_FALSE(model.pickingLanguage());
    view->languageButton()->click();
    // The click only sets the flag in the model; the settings view opens nothing itself.
    EXPECT_TRUE(model.pickingLanguage());
}

TEST_F(SettingsViewTest, TextSizeSwitchStoresTheSettingThenAsksForARebuild)
{
    auto view = makeView();
    EXPECT_FALSE(view->largeTextSwitch()->isChecked());
    QSignalSpy changed(view.get(), &SettingsView::textSizeChanged);
    view->largeTextSwitch()->click();
    // The setting is stored before click() returns, so whoever rebuilds the pane on the signal
    // reads the new value.
    EXPECT_TRUE(AppPaths::defaults()->value(QStringLiteral("largeText")).toBool());
    // Not from inside the click: the receiver may replace the whole pane.
    EXPECT_EQ(changed.count(), 0);
    // wait() notices only signals sent while it runs the event loop. The count of 0 just before
    // means none can have been missed.
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_EQ(changed.at(0).at(0).toBool(), true);

    // A pane built afterwards reads it.
    auto rebuilt = makeView();
    EXPECT_TRUE(rebuilt->largeTextSwitch()->isChecked());
    rebuilt->largeTextSwitch()->click();
    EXPECT_FALSE(AppPaths::defaults()->value(QStringLiteral("largeText")).toBool());
}

TEST_F(SettingsViewTest, UpdateCardShowsVersionLastCheckAndBindsTheSwitch)
{
    auto view = makeView();
    EXPECT_EQ(view->versionTitle()->text(), L("지금 버전 %1$@", QStringLiteral("1.4 (27)")));
    // The fake starts without a last check, so the row explains the daily check instead of giving
    // a time.
    EXPECT_EQ(view->versionSubtitle()->text(), L("하루에 한 번 새 버전이 있는지 확인해요."));

    const QDateTime when(QDate(2026, 3, 2), QTime(9, 41));
    updates.last = when;
    Q_EMIT updates.changed();
    // The label holds escaped text, so the expected string has to go through the same escaping.
    EXPECT_EQ(view->versionSubtitle()->text(), L("마지막 확인 · %1$@", Fmt::dateTime(when)).toHtmlEscaped());

    view->checkButton()->click();
    EXPECT_EQ(updates.checks, 1);

    EXPECT_TRUE(view->autoInstallSwitch()->isChecked());
    view->autoInstallSwitch()->click();
    EXPECT_FALSE(updates.automatic);
    // The binding works both ways: the click above wrote to the updater, and a change made in the
    // updater now moves the switch.
    updates.setInstallsAutomatically(true);
    EXPECT_TRUE(view->autoInstallSwitch()->isChecked());
}

// A copy the system's packages bring up to date offers nothing to check or install: the row says where
// new versions come from, also after a check that ran before that was known, and once it is known late.
TEST_F(SettingsViewTest, ACopyThePackagesUpdateOffersNoCheckOrInstall)
{
    // Set before the view is built, so the row starts with the time of the last check and has to
    // give it up once bySystem is known.
    updates.last = QDateTime(QDate(2026, 3, 2), QTime(9, 41));
    auto view = makeView();
    // isVisible() is false for everything in a window that was never shown. Without this the two
    // checks for hidden parts below would pass whatever the view did.
    view->show();
    EXPECT_TRUE(view->checkButton()->isVisible());
    EXPECT_TRUE(view->autoInstallRow()->isVisible());

    updates.bySystem = true;
    Q_EMIT updates.changed();
    EXPECT_EQ(view->versionTitle()->text(), L("지금 버전 %1$@", QStringLiteral("1.4 (27)")));
    EXPECT_EQ(view->versionSubtitle()->text(), L("새 버전은 시스템의 패키지 업데이트로 받아요."));
    EXPECT_FALSE(view->checkButton()->isVisible());
    EXPECT_FALSE(view->autoInstallRow()->isVisible());
}

TEST_F(SettingsViewTest, WithoutAnUpdaterTheCardStillReads)
{
    SettingsView view(model, loc, nullptr);
    EXPECT_EQ(view.versionTitle()->text(), L("지금 버전 %1$@", QStringLiteral("?")));
    EXPECT_FALSE(view.checkButton()->isEnabled());
    // Qt ignores click() on a disabled button, so this passes by reaching the end without an
    // updater to call.
    view.checkButton()->click();
}

TEST_F(SettingsViewTest, AccessRowFollowsTheStoreLive)
{
    auto view = makeView();
    ASSERT_FALSE(model.access().granted());
    // isHidden() tells whether the widget itself was hidden, so it works here although the view is
    // never shown.
    EXPECT_FALSE(view->accessButton()->isHidden());
    EXPECT_TRUE(view->accessGranted()->isHidden());
    ASSERT_TRUE(Attention::of(view->accessButton()));
    EXPECT_TRUE(Attention::of(view->accessButton())->isOn());
    EXPECT_EQ(view->accessSubtitle()->text(),
              L("메일과 다른 앱의 데이터까지 살펴보려면 필요해요. 없어도 기본 정리는 할 수 있어요."));

    view->accessButton()->click();
    EXPECT_TRUE(model.access().showGuide());

    // setAccess() changes only what the probe will answer; the store keeps its old state until
    // refresh() asks.
    setAccess(true);
    model.access().refresh();
    EXPECT_TRUE(view->accessButton()->isHidden());
    EXPECT_FALSE(view->accessGranted()->isHidden());
    // The highlight object stays on the hidden button and is merely switched off, so of() still
    // finds it.
    EXPECT_FALSE(Attention::of(view->accessButton())->isOn());
    EXPECT_EQ(view->accessSubtitle()->text(), L("허용돼 있어요. 휴지통 크기와 메일·앱 데이터까지 살펴볼 수 있어요."));
}

TEST_F(SettingsViewTest, ComingOnScreenProbesAgain)
{
    auto view = makeView();
    setAccess(true);
    // Access is there already but nobody has asked, so the change seen below can only come from
    // showing the view.
    EXPECT_FALSE(model.access().granted());
    view->show();
    ASSERT_TRUE(test::spinUntil([&] { return model.access().granted(); }));
    EXPECT_FALSE(view->accessGranted()->isHidden());
}

TEST_F(SettingsViewTest, AdvancedNoteShowsItsLastSentenceBoldAndTheRestAsTyped)
{
    auto view = makeView();
    const QString shown = view->advancedSubtitle()->text();
    EXPECT_EQ(view->advancedSubtitle()->textFormat(), Qt::RichText);
    // One bold part that reaches the end of the text means only the last sentence is bold. The **
    // marks of the source string must be used up on the way.
    EXPECT_EQ(shown.count(QStringLiteral("<b>")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("</b>"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("**")));
}

TEST_F(SettingsViewTest, ColumnNeverGrowsPastItsWidth)
{
    auto view = makeView();
    view->resize(2400, 1200);
    view->show();
    QCoreApplication::processEvents();
    EXPECT_LE(view->cardColumn()->width(), SettingsView::kMaxWidth);
    // Spare width is left to the right of the column; it is not centred.
    EXPECT_EQ(view->cardColumn()->x(), 0);
}

} // namespace
