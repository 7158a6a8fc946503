// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

#include <QColor>

class QVBoxLayout;

namespace tidora {

/// A clickable card tile. At rest it is a card (radius 20, hairline, faint shadow) lightly washed
/// with its tint; under the pointer it lifts (deeper shadow, tinted rim, slight growth); pressed it
/// sinks. The caller lays out the content in `body()`. `clicked()` is the action. Main thread.
class TileButton : public Pressable {
    Q_OBJECT
public:
    explicit TileButton(const QColor& tint, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    void setTint(const QColor& tint);

    qreal currentScale() const;
    qreal washOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshLayer();

    QColor m_tint;
    QVBoxLayout* m_body;
};

} // namespace tidora
