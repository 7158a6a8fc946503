// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/review/ReviewStore.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidora {

class GradientProgressBar;
class PulsingSearchIcon;
class RollingLabel;
class SecondaryButton;

/// The review's progress screen: the header, and a card with the magnifier, what was found so far,
/// the truncated percentage, the bar, one line per step with its state, and the stop button.
/// Main thread; follows the store.
class ReviewProgress : public QWidget {
    Q_OBJECT

public:
    explicit ReviewProgress(ReviewStore& review, QWidget* parent = nullptr);

    RollingLabel* percentLabel() const { return m_percent; }
    QLabel* foundLine() const { return m_found; }
    SecondaryButton* stopButton() const { return m_stop; }
    /// The trailing text of each step's line ("기다리는 중", the amount, "없음"; empty while running).
    QStringList stepTrailers() const;

private:
    void refresh();

    ReviewStore& m_review;
    PulsingSearchIcon* m_icon;
    QLabel* m_found;
    RollingLabel* m_percent;
    GradientProgressBar* m_bar;
    QVBoxLayout* m_steps;
    QList<QWidget*> m_stepRows;
    QStringList m_trailers;
    SecondaryButton* m_stop;
};

} // namespace tidora
