// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessCard.h"

#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/settings/AccessStore.h"
#include "features/settings/Attention.h"
#include "features/settings/TextLines.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/Loop.h"
#include "ui/Overlay.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

namespace {
const QColor kOrange(255, 149, 0);

/// The round amber lock of the card.
class LockIcon : public QWidget {
public:
    explicit LockIcon(qreal scale, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(56, 56);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        symbol = new SymbolView(QStringLiteral("lock.fill"), 24 * scale, Qt::white);
        symbol->setBold(true);
        layout->addWidget(symbol, 0, Qt::AlignCenter);
        LayerEffect::of(this)->setShadows(
            {{QRectF(0, 0, 56, 56), 28, Shadow{Palette::withOpacity(Palette::amber(), 0.45), 10, QPointF(0, 4)}}});
        // A bounce, then 1.4 s of rest, over and over; resting too while the card is hidden.
        auto* again = new Loop(this, 500 + 1400);
        connect(again, &Loop::wrapped, symbol, &SymbolView::bounce);
        again->start(0);
    }

    SymbolView* symbol;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor::fromRgbF(1.0f, 0.72f, 0.3f));
        fill.setColorAt(1, QColor::fromRgbF(0.98f, 0.5f, 0.3f));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
    }
};
} // namespace

AccessCard::AccessCard(AppModel& model, QWidget* parent)
    : HeroCard({Palette::amber(), kOrange, Palette::amber()}, 22, nullptr, parent)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // The padding lives inside the content, so the icon's shadow and the button's ring have room
    // to reach past their own bounds without being cut off.
    body()->setContentsMargins(0, 0, 0, 0);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(18);

    auto* icon = new LockIcon(scale);
    m_lock = icon->symbol;
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(TextLines::clamped(L("전체 디스크 접근을 켜 주세요"), Fonts::system(19 * scale, QFont::Bold),
                                         SystemColors::primary(), 2));
    // Two lines in most languages; longer ones take a third rather than lose their end.
    column->addWidget(Labels::make(L("켜야 휴지통과 앱 데이터까지 빠짐없이 찾을 수 있어요. 한 번만 켜면 돼요."),
                                   Fonts::system(13.5 * scale), SystemColors::secondary(), true));
    row->addLayout(column, 1);
    row->addSpacing(12);

    m_button = new GradientButton(L("켜는 방법 보기"), ButtonTone::primary, 46);
    m_button->setSymbol(QStringLiteral("hand.point.up.left.fill"));
    m_button->setToolTip(L("켜는 방법 보기"));
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    Attention::apply(m_button, true);
    connect(m_button, &QAbstractButton::clicked, this, [&model] { model.access().setShowGuide(true); });

    setContent(content);
    Overlay::over(this, [](QPainter& p, const QRectF& r) {
        Shapes::strokeInside(p, r, HeroCard::kRadius, Palette::withOpacity(Palette::amber(), 0.55), 1.5);
    });
}

} // namespace tidora
