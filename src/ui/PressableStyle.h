#pragma once

#include <QObject>

class QAbstractButton;

namespace tidora {

class AnimatedValue;

/// Adds a press-down to any custom-drawn button: while pressed it shrinks to `scale` about its
/// centre, springing with the press motion. Owned by the button; main thread.
class PressableStyle : public QObject {
    Q_OBJECT
public:
    /// Attaches the press-down to `button`; the selection box uses 0.85, tiles 0.96 to 0.98.
    static PressableStyle* apply(QAbstractButton* button, qreal scale);

    qreal currentScale() const;

private:
    PressableStyle(QAbstractButton* button, qreal scale);

    QAbstractButton* m_button;
    qreal m_scale;
    AnimatedValue* m_press;
};

} // namespace tidora
