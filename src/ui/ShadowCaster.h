#pragma once

#include "ui/Shadow.h"

#include <QPointer>
#include <QWidget>

namespace tidora {

/// Draws a shadow under a large container without routing the container's own drawing through
/// a graphics effect: a transparent sibling stacked just below the target that follows its
/// geometry, visibility and parent. For cards that hold long, scrolling lists. Main thread; owned
/// by the target (it deletes itself with it).
class ShadowCaster : public QWidget {
    Q_OBJECT
public:
    static ShadowCaster* attach(QWidget* target, qreal radius, const Shadow& shadow);

    void setShadow(const Shadow& shadow);
    const Shadow& shadow() const { return m_shadow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShadowCaster(QWidget* target, qreal radius, const Shadow& shadow);
    void follow();

    QPointer<QWidget> m_target;
    qreal m_radius;
    Shadow m_shadow;
};

} // namespace tidora
