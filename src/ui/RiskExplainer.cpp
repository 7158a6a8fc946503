// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RiskExplainer.h"

#include "core/Localization.h"
#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/RiskLook.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

QString RiskExplainer::explanation(Risk risk, const std::optional<QString>& reason)
{
    return reason && !reason->isEmpty() ? *reason : Risks::summary(risk);
}

RiskExplainer::RiskExplainer(Risk risk, const std::optional<QString>& reason, const QList<Risk>& levels,
                             QWidget* parent)
    : QWidget(parent)
{
    const qreal scale = Fonts::textScale();
    setFixedWidth(290);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView(Risks::symbol(risk), 13, Risks::color(risk)), 0, Qt::AlignVCenter);
    header->addWidget(Labels::make(Risks::label(risk), Fonts::headline(), SystemColors::primary()), 1,
                      Qt::AlignVCenter);
    column->addLayout(header);

    column->addWidget(
        Labels::make(explanation(risk, reason), Fonts::system(13.5 * scale), SystemColors::primary(), true));
    column->addWidget(new Divider);

    auto* legend = new QVBoxLayout;
    legend->setSpacing(7);
    for (Risk level : levels) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);
        auto* symbolFrame = new QWidget;
        symbolFrame->setFixedWidth(20);
        auto* frameLayout = new QVBoxLayout(symbolFrame);
        frameLayout->setContentsMargins(0, 1, 0, 0);
        frameLayout->addWidget(new SymbolView(Risks::symbol(level), 13 * scale, Risks::color(level)), 0,
                               Qt::AlignLeft | Qt::AlignTop);
        frameLayout->addStretch();
        rowLayout->addWidget(symbolFrame);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(
            Labels::make(Risks::label(level), Fonts::system(12.5 * scale, QFont::DemiBold), Risks::color(level)));
        texts->addWidget(
            Labels::make(Risks::summary(level), Fonts::system(12.5 * scale), SystemColors::secondary(), true));
        texts->addStretch();
        rowLayout->addLayout(texts, 1);
        if (level != risk)
            LayerEffect::of(row)->setOpacity(0.55);
        row->setObjectName(level == risk ? QStringLiteral("current") : QStringLiteral("other"));
        legend->addWidget(row);
    }
    column->addLayout(legend);
    column->addWidget(Labels::make(L("어떤 등급이든 휴지통을 비우기 전까지는 정리 이력에서 되돌릴 수 있어요."),
                                   Fonts::system(13 * scale), SystemColors::secondary(), true));
    // Extra height, if a parent hands any, goes below the footnote rather than between the parts.
    column->addStretch();
    // Fixed width, so the wrapped texts decide the one right height.
    setFixedHeight(column->totalHeightForWidth(290));
}

} // namespace tidora
