// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace tidora {

class AnimatedValue;
class RollingLabel;

/// What the confirmation sheet shows while a clean-up runs: a spinner, the step, the percentage
/// settled and a bar, and a note that the window may be closed. Main thread.
class WorkingView : public QWidget {
    Q_OBJECT
public:
    WorkingView(const QString& step, double progress, qreal scale, QWidget* parent = nullptr);

    void setStep(const QString& step);
    /// Moves the bar (linearly, over 0.15 s) and rolls the percentage.
    void setProgress(double progress);

    QString step() const;
    QString percentText() const;
    /// The fraction the bar draws now.
    double barValue() const;

private:
    QLabel* m_step;
    RollingLabel* m_percent;
    QWidget* m_bar;
    AnimatedValue* m_shown;
};

} // namespace tidora
