// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RiskLook.h"

#include "core/Localization.h"
#include "ui/Palette.h"

namespace tidora::Risks {

QString label(Risk r)
{
    switch (r) {
    case Risk::safe:
        return L("지워도 됨");
    case Risk::check:
        return L("확인 필요");
    case Risk::danger:
        return L("지우지 말기");
    }
    return {};
}

QString summary(Risk r)
{
    switch (r) {
    case Risk::safe:
        return L("지워도 문제없어요. 필요하면 앱이 다시 만들어요.");
    case Risk::check:
        return L("지우기 전에 설명을 꼭 읽어 주세요.");
    case Risk::danger:
        return L("되돌릴 수 없는 데이터가 사라질 수 있어요. 그대로 두는 게 좋아요.");
    }
    return {};
}

QString symbol(Risk r)
{
    switch (r) {
    case Risk::safe:
        return QStringLiteral("checkmark.circle.fill");
    case Risk::check:
        return QStringLiteral("exclamationmark.circle.fill");
    case Risk::danger:
        return QStringLiteral("hand.raised.fill");
    }
    return {};
}

QColor color(Risk r)
{
    switch (r) {
    case Risk::safe:
        return Palette::mint();
    case Risk::check:
        return Palette::amber();
    case Risk::danger:
        return Palette::rose();
    }
    return {};
}

QColor gradientTop(Risk r)
{
    switch (r) {
    case Risk::safe:
        return QColor::fromRgbF(0.45f, 0.86f, 0.62f);
    case Risk::check:
        return QColor::fromRgbF(1.0f, 0.8f, 0.4f);
    case Risk::danger:
        return QColor::fromRgbF(1.0f, 0.56f, 0.5f);
    }
    return {};
}

QLinearGradient gradient(Risk r, const QRectF& rect)
{
    QLinearGradient g(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    g.setColorAt(0, gradientTop(r));
    g.setColorAt(1, color(r));
    return g;
}

} // namespace tidora::Risks
