#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tidora {

/// The review's magnifier badge: a gradient disc on a halo. While `animating` it shows a magnifier
/// and the halo breathes (every 2 s, from the moment it comes on screen); otherwise a check mark
/// with the halo at rest. Still when motion is off. Main thread.
class AnimatedValue;

class PulsingSearchIcon : public QWidget {
    Q_OBJECT

public:
    PulsingSearchIcon(qreal size, bool animating, QWidget* parent = nullptr);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    /// "magnifyingglass" or "checkmark".
    QString symbol() const;
    /// 0 at rest, 1 at the top of a breath.
    qreal pulse() const { return m_pulse; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    qreal m_size;
    bool m_animating;
    qreal m_pulse = 0;
    QVariantAnimation* m_breath = nullptr;
    /// Brings the halo back to rest when the badge stops searching.
    AnimatedValue* m_settle;
};

} // namespace tidora
