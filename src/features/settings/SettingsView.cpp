// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SettingsView.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/language/LanguageButton.h"
#include "features/settings/AccessStore.h"
#include "features/settings/Attention.h"
#include "features/settings/SettingsParts.h"
#include "features/settings/SwitchToggle.h"
#include "features/settings/TextLines.h"
#include "features/settings/UpdateSource.h"
#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/RiskBadge.h"
#include "ui/SecondaryButton.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tidora {

using SettingsParts::row;
using SettingsParts::section;

SettingsView::SettingsView(AppModel& model, Loc& loc, UpdateSource* updates, QWidget* parent)
    : PanePage(parent), m_model(model), m_loc(loc), m_updates(updates)
{
    const qreal scale = Fonts::textScale();
    // The sections keep to a readable width on a wide window; the page's own margins are theirs.
    PanePage::column()->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->setSpacing(0);
    m_column = new QWidget;
    m_column->setMaximumWidth(kMaxWidth);
    pageRow->addWidget(m_column, 1);
    pageRow->addStretch(0);
    PanePage::column()->addWidget(page);

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addWidget(new PageHeader(L("설정"), L("언어, 삭제 방식, 고급 기능")));
    column->addWidget(languageCard(scale));
    column->addWidget(viewCard(scale));
    column->addWidget(updateCard(scale));
    column->addWidget(deletionCard(scale));
    column->addWidget(accessCard(scale));
    column->addWidget(advancedCard(scale));
    column->addStretch(1);

    connect(&m_loc, &Loc::languageChanged, this, &SettingsView::refreshLanguage);
    connect(&m_model.access(), &AccessStore::grantedChanged, this, &SettingsView::refreshAccess);
    if (m_updates)
        connect(m_updates, &UpdateSource::changed, this, &SettingsView::refreshUpdates);
}

QWidget* SettingsView::languageCard(qreal scale)
{
    m_languageButton = new LanguageButton(m_loc.language(), m_loc.resolved());
    connect(m_languageButton, &QAbstractButton::clicked, this, [this] { m_model.setPickingLanguage(true); });
    const auto r = row(L("앱에서 쓰는 언어"), QString(), m_languageButton, scale);
    m_languageSubtitle = r.subtitle;
    refreshLanguage();
    return section(L("언어"), QStringLiteral("globe"), 1, r.widget);
}

QWidget* SettingsView::viewCard(qreal scale)
{
    const bool on = AppPaths::defaults()->value(QStringLiteral("largeText"), false).toBool();
    m_largeText = new SwitchToggle(on);
    m_largeText->setAccessibleName(L("글자 크게"));
    connect(m_largeText, &QAbstractButton::toggled, this, [this](bool large) {
        AppPaths::defaults()->setValue(QStringLiteral("largeText"), large);
        // After the click has been handled: the receiver rebuilds the window, this view with it.
        QTimer::singleShot(0, this, [this, large] { Q_EMIT textSizeChanged(large); });
    });
    const auto r = row(L("글자 크게"), L("앱의 모든 글자를 조금 더 크게 보여 줘요."), m_largeText, scale);
    return section(L("보기"), QStringLiteral("textformat.size"), 2, r.widget);
}

QWidget* SettingsView::updateCard(qreal scale)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_checkButton = new SecondaryButton(L("업데이트 확인"), 36);
    connect(m_checkButton, &QAbstractButton::clicked, this, [this] {
        if (m_updates)
            m_updates->checkForUpdates();
    });
    const auto version = row(QString(), QString(), m_checkButton, scale);
    m_versionTitle = version.title;
    m_versionSubtitle = version.subtitle;
    column->addWidget(version.widget);
    m_autoInstallDivider = new Divider;
    column->addWidget(m_autoInstallDivider);

    m_autoInstall = new SwitchToggle(m_updates && m_updates->installsAutomatically());
    m_autoInstall->setAccessibleName(L("새 버전을 자동으로 설치"));
    connect(m_autoInstall, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_updates && m_updates->installsAutomatically() != on)
            m_updates->setInstallsAutomatically(on);
    });
    m_autoInstallRow = row(L("새 버전을 자동으로 설치"),
                           L("받아 두었다가 앱을 끌 때 설치해요. 끄면 설치하기 전에 물어봐요."), m_autoInstall, scale)
                           .widget;
    column->addWidget(m_autoInstallRow);
    m_checkButton->setEnabled(m_updates != nullptr);
    m_autoInstall->setEnabled(m_updates != nullptr);
    refreshUpdates();
    // A heading names the section; "업데이트" alone reads as the verb of the update button.
    return section(L("소프트웨어 업데이트"), QStringLiteral("arrow.down.circle"), 3, content);
}

QWidget* SettingsView::deletionCard(qreal scale)
{
    auto* pill = new Pill(L("항상 켜짐"), SystemColors::green());
    const auto r = row(L("항상 휴지통으로 옮기기"),
                       L("Tidora는 파일을 바로 지우지 않아요. 휴지통을 비우기 전까지 정리 이력에서 되돌릴 수 있어요. "
                         "Time Machine 임시 백업만은 따로 확인한 뒤 macOS가 바로 지워요."),
                       pill, scale);
    return section(L("삭제 방식"), QStringLiteral("checkmark.shield"), 4, r.widget);
}

QWidget* SettingsView::accessCard(qreal scale)
{
    auto* control = new QWidget;
    auto* controlRow = new QHBoxLayout(control);
    controlRow->setContentsMargins(0, 0, 0, 0);
    m_accessGranted = TextLines::symbolLabel(QStringLiteral("checkmark.circle.fill"), L("허용됨"), 13.5 * scale,
                                             QFont::DemiBold, Palette::mint());
    controlRow->addWidget(m_accessGranted);
    m_accessButton = new GradientButton(L("켜는 방법 보기"), ButtonTone::primary, 36);
    connect(m_accessButton, &QAbstractButton::clicked, this, [this] { m_model.access().setShowGuide(true); });
    controlRow->addWidget(m_accessButton);
    const auto r = row(L("전체 디스크 접근"), QString(), control, scale);
    m_accessSubtitle = r.subtitle;
    refreshAccess();
    return section(L("권한"), QStringLiteral("lock"), 5, r.widget);
}

QWidget* SettingsView::advancedCard(qreal scale)
{
    auto* badge = new RiskBadge(Risk::danger, true,
                                L("앱 안의 파일을 지우면 macOS가 앱 실행을 막을 수 있어요. 되돌리기도 어려워요."));
    const auto r = row(L("언어 파일 정리"),
                       L("앱 안의 안 쓰는 언어 파일을 지워 주는 앱들이 있어요. 앱이 망가져서 실행되지 않을 수 있기 "
                         "때문에 **Tidora는 이 기능을 넣지 않았어요.**"),
                       badge, scale);
    m_advancedSubtitle = r.subtitle;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(r.widget);
    return section(L("고급"), QStringLiteral("gearshape.2"), 6, content);
}

void SettingsView::refreshLanguage()
{
    const bool system = m_loc.language() == AppLanguage::system;
    SettingsParts::setSubtitle(m_languageSubtitle,
                               system ? L("이 Mac의 언어를 따라가요") : L("어느 나라 말로 검색해도 찾을 수 있어요"));
    m_languageButton->setLanguage(m_loc.language(), system ? Loc::systemChoice() : m_loc.language());
}

void SettingsView::refreshUpdates()
{
    m_versionTitle->setText(L("지금 버전 %1$@", m_updates ? m_updates->version() : QStringLiteral("?")));
    // A package's copy is brought up to date by the system: nothing to check or install here.
    const bool bySystem = m_updates && m_updates->updatesBySystem();
    m_checkButton->setVisible(!bySystem);
    m_autoInstallDivider->setVisible(!bySystem);
    m_autoInstallRow->setVisible(!bySystem);
    const std::optional<QDateTime> last = m_updates ? m_updates->lastCheck() : std::nullopt;
    SettingsParts::setSubtitle(m_versionSubtitle, bySystem ? L("새 버전은 시스템의 패키지 업데이트로 받아요.")
                                                  : last ? L("마지막 확인 · %1$@", Fmt::dateTime(*last))
                                                         : L("하루에 한 번 새 버전이 있는지 확인해요."));
    const bool automatic = m_updates && m_updates->installsAutomatically();
    if (m_autoInstall->isChecked() != automatic)
        m_autoInstall->setChecked(automatic);
}

void SettingsView::refreshAccess()
{
    const bool granted = m_model.access().granted();
    SettingsParts::setSubtitle(m_accessSubtitle,
                               granted ? L("허용돼 있어요. 휴지통 크기와 메일·앱 데이터까지 살펴볼 수 있어요.")
                                       : L("메일과 다른 앱의 데이터까지 살펴보려면 필요해요. 없어도 기본 정리는 할 수 "
                                           "있어요."));
    m_accessGranted->setVisible(granted);
    m_accessButton->setVisible(!granted);
    Attention::apply(m_accessButton, !granted);
}

void SettingsView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // The date of the last check is not announced; it is read again whenever the pane shows.
    refreshUpdates();
    // Probed after the pane is on screen; skipped if it has left again by then.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_model.access().refresh();
    });
}

} // namespace tidora
