// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/overview/BigCard.h"

namespace tidora {

class BreathingGlow;
class BusyLabel;
class GradientButton;
class LinkButton;
class SparklesIcon;

/// The overview's card of what can be cleaned now: the safe total plus Final Cut's render and
/// analysis media, and the button that hands the safe items to the model in one request. It holds
/// no state of its own; the overview hands it the figures. Main thread.
class SafeCleanCard : public BigCard {
    Q_OBJECT
public:
    struct State {
        qint64 safeTotal = 0;
        qint64 finalCut = 0;
        /// The quick scan runs.
        bool smartScanning = false;
        /// The quick scan runs and none has finished since start-up or the last clean-up.
        bool firstScan = false;
        bool reviewScanning = false;
    };

    explicit SafeCleanCard(QWidget* parent = nullptr);

    void setState(const State& state);
    const State& state() const { return m_state; }

    GradientButton* button() const { return m_button; }
    LinkButton* reviewLink() const { return m_link; }
    /// Whether a click on the button would be taken now.
    bool takesClicks() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    /// The button was pressed while it takes clicks.
    void cleanRequested();
    void reviewRequested();

private:
    SafeCleanCard(SparklesIcon* icon, GradientButton* button, QWidget* parent);

    State m_state;
    SparklesIcon* m_icon;
    GradientButton* m_button;
    BusyLabel* m_busy;
    BreathingGlow* m_glow = nullptr;
    LinkButton* m_link;
    bool m_applied = false;
};

} // namespace tidora
