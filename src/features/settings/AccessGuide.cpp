// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessGuide.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "core/Permissions.h"
#include "features/AppModel.h"
#include "features/settings/AccessGuideParts.h"
#include "features/settings/AccessStore.h"
#include "features/settings/Attention.h"
#include "features/settings/PermissionPicture.h"
#include "features/trash/TrashStore.h"
#include "ui/ActivityIndicator.h"
#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Reveal.h"
#include "ui/SecondaryButton.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tidora {

AccessGuide::AccessGuide(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_reveal(&Reveal::show), m_clock(new QTimer(this))
{
    const qreal scale = Fonts::textScale();
    setFixedWidth(kWidth);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The height follows the content (see sizeHint); the layout must not pin a minimum of its own.
    body->setSizeConstraint(QLayout::SetNoConstraint);
    m_steps = buildSteps(scale);
    m_confirmation = buildConfirmation(scale);
    m_confirmation->hide();
    body->addWidget(m_steps);
    body->addWidget(m_confirmation);

    m_clock->setInterval(kTickMs);
    connect(m_clock, &QTimer::timeout, this, &AccessGuide::tick);
    m_clock->start();
}

QWidget* AccessGuide::buildSteps(qreal scale)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* shield = new SymbolView(QStringLiteral("lock.shield.fill"), 34 * scale, Palette::amber());
    AccessGuideParts::pulse(shield);
    header->addWidget(shield, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    // Wraps: the sheet's width is fixed and some languages' titles run longer than it.
    titles->addWidget(Labels::make(L("전체 디스크 접근 켜기"), Fonts::system(20 * scale, QFont::Bold),
                                   SystemColors::primary(), true));
    titles->addWidget(Labels::make(L("Tidora는 파일을 Mac 밖으로 보내지 않아요."), Fonts::system(13 * scale),
                                   SystemColors::secondary(), true));
    header->addLayout(titles, 1);
    column->addLayout(header);

    m_settingsButton = new GradientButton(L("시스템 설정 열기"), ButtonTone::primary, 42);
    // It opens a folder, not a settings window.
    m_settingsButton->setSymbol(QStringLiteral("folder.fill"));
    connect(m_settingsButton, &QAbstractButton::clicked, this, &AccessGuide::openSettings);
    column->addWidget(AccessGuideParts::step(1, L("아래 버튼을 눌러 시스템 설정을 열어요"), m_settingsButton, scale));
    Attention::apply(m_settingsButton, true);

    // Linux has no list of applications to switch on: the user changes the folder's own permissions
    // in the file manager, so that is what step 2 draws. Nothing needs dragging anywhere.
    const QString folder = folderToOpen();
    m_permissions = new PermissionPicture(folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1), scale);
    column->addWidget(AccessGuideParts::step(2, L("목록에서 Tidora를 찾아 스위치를 켜요"), m_permissions, scale));
    column->addWidget(
        AccessGuideParts::step(3, L("목록에 없으면 이 아이콘을 목록 안으로 끌어다 놓아요"), nullptr, scale));

    column->addWidget(new Divider);
    column->addWidget(buildBottomBar(scale));
    return view;
}

QWidget* AccessGuide::buildBottomBar(qreal scale)
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_waiting = new QWidget;
    auto* waitRow = new QHBoxLayout(m_waiting);
    waitRow->setContentsMargins(0, 0, 0, 0);
    waitRow->setSpacing(10);
    waitRow->addWidget(new ActivityIndicator(ActivityIndicator::Size::small));
    // Wraps: beside "나중에" some languages need two lines to say what is being waited for.
    waitRow->addWidget(
        Labels::make(L("켜면 자동으로 알아채요"), Fonts::system(13 * scale), SystemColors::secondary(), true), 1);
    // No offer to reopen Tidora ever replaces it: a folder's permission is read afresh by every
    // probe, so the next tick notices the change and reopening could not help.
    row->addWidget(m_waiting, 1);

    m_laterButton = new SecondaryButton(L("나중에"), 34);
    connect(m_laterButton, &QAbstractButton::clicked, this, &AccessGuide::dismissRequested);
    row->addWidget(m_laterButton);
    return bar;
}

QWidget* AccessGuide::buildConfirmation(qreal scale)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(14);
    m_doneSymbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 60 * scale, Palette::mint());
    column->addWidget(m_doneSymbol, 0, Qt::AlignHCenter);
    column->addWidget(Labels::make(L("켜졌어요!"), Fonts::system(22 * scale, QFont::Bold), SystemColors::primary()), 0,
                      Qt::AlignHCenter);
    QLabel* message = Labels::make(L("이제 휴지통과 앱 데이터까지 빠짐없이 찾아요."), Fonts::system(14 * scale),
                                   SystemColors::secondary(), true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(message);
    m_confirmButton = new GradientButton(L("확인"), ButtonTone::primary, 42, true);
    connect(m_confirmButton, &QAbstractButton::clicked, this, &AccessGuide::dismissRequested);
    column->addWidget(m_confirmButton);
    return view;
}

QSize AccessGuide::sizeHint() const
{
    const int height = heightForWidth(kWidth);
    return {kWidth, height > 0 ? height : QWidget::sizeHint().height()};
}

QSize AccessGuide::minimumSizeHint() const
{
    return sizeHint();
}

QString AccessGuide::folderToOpen()
{
    return Permissions::refusedFolder().value_or(AppPaths::home());
}

void AccessGuide::setReveal(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

void AccessGuide::openSettings()
{
    // Linux has no privacy setting to open: the folder that refuses is shown in the file manager,
    // where its owner can give read permission.
    m_reveal(folderToOpen());
    m_openedSettings = true;
    m_waited = 0;
    Attention::apply(m_settingsButton, false);
}

void AccessGuide::tick()
{
    m_toggleDemo = !m_toggleDemo;
    m_permissions->setGranted(m_toggleDemo);
    if (m_openedSettings)
        ++m_waited;
    // Access may have been noticed elsewhere first (the probe on becoming active), so a false
    // answer with access granted still finishes.
    const bool gained = m_model.access().refresh();
    if (gained || (m_model.access().granted() && !m_done))
        finish();
}

void AccessGuide::finish()
{
    if (m_done)
        return;
    m_done = true;
    m_steps->hide();
    m_confirmation->show();
    m_doneSymbol->bounce();
    m_model.invalidateAll();
    // Measured again with access; the guide does not wait for it.
    m_model.trash().refresh();
    m_confirmButton->setFocus();
    updateGeometry();
}

void AccessGuide::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && !m_done) {
        m_laterButton->click();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_done) {
        m_confirmButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tidora
