// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPIncludeAlert.h"

#include "core/Localization.h"
#include "ui/GradientButton.h"
#include "ui/MessageCard.h"
#include "ui/RiskLook.h"
#include "ui/SecondaryButton.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace tidora {

namespace {

QString why(FCPKind kind)
{
    return kind == FCPKind::optimized
               ? L("원본 파일이 연결된 클립만 정리하고, 원본이 없는 클립은 건너뛰어요. 다시 만들려면 트랜스코드 시간이 "
                   "걸려요.")
               : L("프록시로 편집하던 프로젝트는 원본 미디어로 재생돼 느려질 수 있어요. Final Cut의 파일 › 미디어 "
                   "트랜스코드로 언제든 다시 만들 수 있어요.");
}

} // namespace

FCPIncludeAlert::FCPIncludeAlert(FCPKind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_title(L("%1$@도 정리할까요?", FCPKinds::label(kind))),
      m_message(L("확인 필요 — %1$@", why(kind)))
{
    // The card's emphasised button is the default answer, here the one that leaves the kind out.
    auto* card = new MessageCard(MessageCard::symbolArt(Risks::symbol(Risk::check), Risks::color(Risk::check)), m_title,
                                 m_message, L("빼 둘게요"), L("포함하기"));
    m_keepOut = card->findChild<GradientButton*>();
    m_include = card->findChild<SecondaryButton*>();
    connect(card, &MessageCard::answered, this, [this](bool keptOut) { Q_EMIT answered(!keptOut); });
    connect(card, &MessageCard::dismissRequested, this, &FCPIncludeAlert::dismissRequested);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(card);
    setFocusPolicy(Qt::StrongFocus);
}

void FCPIncludeAlert::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Return reaches this widget (or passes through a button to it) only while focus is inside.
    setFocus(Qt::OtherFocusReason);
}

void FCPIncludeAlert::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_keepOut->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tidora
