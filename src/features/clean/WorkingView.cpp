// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/WorkingView.h"

#include "core/Localization.h"
#include "features/clean/ConfirmViews.h"
#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/RollingLabel.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

namespace {

// The desktop's plain linear bar: a grey track and the accent fill.
class LinearBar : public QWidget {
public:
    explicit LinearBar(const AnimatedValue* value) : m_value(value)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        p.fillPath(Shapes::capsule(track), Palette::withOpacity(SystemColors::gray(), 0.22));
        const double shown = std::clamp(m_value->value(), 0.0, 1.0);
        if (shown <= 0)
            return;
        const qreal width = std::max(track.height(), track.width() * shown);
        p.fillPath(Shapes::capsule(QRectF(track.topLeft(), QSizeF(width, track.height()))), SystemColors::accent());
    }

private:
    const AnimatedValue* m_value;
};

} // namespace

WorkingView::WorkingView(const QString& step, double progress, qreal scale, QWidget* parent)
    : QWidget(parent), m_shown(new AnimatedValue(progress, this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ActivityIndicator(ActivityIndicator::Size::small));
    m_step = Labels::make(step, Fonts::headline(), SystemColors::primary());
    m_step->setObjectName(QStringLiteral("step"));
    top->addWidget(m_step);
    top->addStretch(1);
    m_percent = new RollingLabel(ConfirmViews::percent(progress), Fonts::body(), SystemColors::secondary());
    m_percent->setObjectName(QStringLiteral("percent"));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_percent);
    box->addLayout(top);

    m_bar = new LinearBar(m_shown);
    m_bar->setObjectName(QStringLiteral("bar"));
    connect(m_shown, &AnimatedValue::changed, m_bar, qOverload<>(&QWidget::update));
    box->addWidget(m_bar);

    auto* note = Labels::make(L("창을 닫아도 괜찮아요. 저장하지 않은 작업이 있는 앱은 먼저 물어봐요."),
                              Fonts::system(12.5 * scale), SystemColors::secondary(), true);
    note->setObjectName(QStringLiteral("workingNote"));
    box->addWidget(note);
}

void WorkingView::setStep(const QString& step)
{
    m_step->setText(step);
}

void WorkingView::setProgress(double progress)
{
    m_percent->setText(ConfirmViews::percent(progress));
    m_shown->animateTo(progress, 150, QEasingCurve::Linear);
}

QString WorkingView::step() const
{
    return m_step->text();
}

QString WorkingView::percentText() const
{
    return m_percent->text();
}

double WorkingView::barValue() const
{
    return m_shown->value();
}

} // namespace tidora
