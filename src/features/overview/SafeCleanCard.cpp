// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SafeCleanCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/BreathingGlow.h"
#include "ui/FocusKeeper.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/LinkButton.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/ViewSwap.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tidora {

namespace {
// The quick scan starting or ending: the button's busy look and its title dissolve into each other.
const Spring kBusySpring{0.4, 1.0};
} // namespace

/// Sparkles on an amber tile; the symbol breathes while the quick scan runs.
class SparklesIcon : public QWidget {
public:
    SparklesIcon() : m_breath(new Loop(this, 1600))
    {
        setFixedSize(BigCard::kIconSide, BigCard::kIconSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_breath, &Loop::advanced, this, [this](qreal phase) {
            const qreal half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
            m_opacity = 1 - 0.6 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
            update();
        });
    }

    void setBreathing(bool on)
    {
        if (on && Motion::enabled()) {
            if (!m_breath->isStarted())
                m_breath->start(0);
            return;
        }
        m_breath->stop();
        m_opacity = 1;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(tile, Palette::withOpacity(Palette::amber(), 0.16));
        p.setOpacity(m_opacity);
        const qreal side = Symbols::side(26);
        Symbols::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), QStringLiteral("sparkles"),
                       Palette::amber(), Symbols::Weight::bold);
    }

private:
    Loop* m_breath;
    qreal m_opacity = 1;
};

/// A white spinner and a word, centred together, laid over the button while it counts.
class BusyLabel : public QWidget {
public:
    BusyLabel(const QString& text, QWidget* parent)
        : QWidget(parent), m_text(text), m_font(Fonts::system(13.5 * Fonts::textScale(), QFont::DemiBold)),
          m_spinner(new ActivityIndicator(ActivityIndicator::Size::small, this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->setInk(Qt::white);
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_spinner->move(int(left()), (height() - m_spinner->height()) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(Qt::white);
        const qreal x = left() + m_spinner->width() + kGap;
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    static constexpr qreal kGap = 8;
    qreal left() const
    {
        const qreal total = m_spinner->width() + kGap + QFontMetricsF(m_font).horizontalAdvance(m_text);
        return std::max<qreal>(0, (width() - total) / 2);
    }

    QString m_text;
    QFont m_font;
    ActivityIndicator* m_spinner;
};

SafeCleanCard::SafeCleanCard(QWidget* parent)
    : SafeCleanCard(new SparklesIcon, new GradientButton(QString(), ButtonTone::primary, 44, true), parent)
{
}

SafeCleanCard::SafeCleanCard(SparklesIcon* icon, GradientButton* button, QWidget* parent)
    : BigCard(Palette::warning(), icon, button, parent), m_icon(icon), m_button(button)
{
    FocusKeeper::keepAway(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (takesClicks())
            Q_EMIT cleanRequested();
    });

    // Spinner and words laid over the button while the quick scan runs.
    m_busy = new BusyLabel(L("계산 중…"), m_button);
    m_busy->hide();
    m_button->installEventFilter(this);

    m_link = new LinkButton(L("검토 결과에서 고르기"), 12.5 * Fonts::textScale());
    connect(m_link, &QAbstractButton::clicked, this, &SafeCleanCard::reviewRequested);
    setFootnote(m_link);
    m_link->hide();
    setState({});
}

bool SafeCleanCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && event->type() == QEvent::Resize)
        m_busy->setGeometry(m_button->rect());
    return BigCard::eventFilter(watched, event);
}

bool SafeCleanCard::takesClicks() const
{
    return m_state.safeTotal > 0 && !m_state.smartScanning && !m_state.reviewScanning;
}

void SafeCleanCard::setState(const State& state)
{
    const bool first = !m_applied;
    m_applied = true;
    const bool busyChanged = first || state.smartScanning != m_state.smartScanning;
    m_state = state;
    // The button stays whole under the old picture, so its fill never dims on the way.
    ViewSwap button(busyChanged && !first ? m_button : nullptr);
    const qint64 all = state.safeTotal + state.finalCut;

    // The figure is what the quick-scan stores hold now, whether or not a review ran since.
    setLabel(L("지금 정리할 수 있어요"));
    setValue(state.firstScan ? L("계산 중…") : Fmt::size(all));
    setDescription(state.safeTotal == 0
                       ? L("지금은 바로 지워도 되는 항목이 없어요. 아래 목록에서 하나씩 살펴볼 수 있어요.")
                       : L("그중 %1$@는 지워도 되는 것만 골라 뒀어요. 모두 휴지통으로 옮겨서, 비우기 전까지 되돌릴 수 "
                           "있어요.",
                           Fmt::size(state.safeTotal)));
    m_link->setVisible(state.safeTotal < all);

    // Dimmed only when there is nothing to clean; while busy it looks ready but lets clicks through.
    m_button->setEnabled(state.safeTotal > 0 || state.smartScanning);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks());
    m_button->setTitle(state.smartScanning ? QString() : L("안전하게 정리하기 · %1$@", Fmt::size(state.safeTotal)));
    // While it counts the button has no words of its own: it reads out as what shows over it.
    m_button->setAccessibleName(state.smartScanning ? L("계산 중…") : QString());
    m_button->setSymbol(state.smartScanning ? QString() : QStringLiteral("sparkles"));
    if (!busyChanged)
        return;
    m_icon->setBreathing(state.smartScanning);
    m_busy->setVisible(state.smartScanning);
    m_busy->setGeometry(m_button->rect());
    if (state.smartScanning && !m_glow) {
        m_glow = BreathingGlow::over(m_button);
    } else if (!state.smartScanning && m_glow) {
        m_glow->deleteLater();
        m_glow = nullptr;
    }
    const SwapTiming timing = SwapTiming::of(kBusySpring);
    button.play(first ? nullptr : m_button, SwapLeg{QPoint(), timing, true, false},
                SwapLeg{QPoint(), timing, false, false});
}

} // namespace tidora
