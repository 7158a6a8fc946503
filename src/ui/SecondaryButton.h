// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

class LayerEffect;

/// The quiet companion of a gradient button: a glass capsule with the label in the surrounding
/// text colour. Grows a little under the pointer, sinks while pressed, fades when disabled.
/// `clicked()` is the action. Main thread.
class SecondaryButton : public Pressable {
    Q_OBJECT
public:
    explicit SecondaryButton(const QString& title, qreal height = 36, bool fullWidth = false,
                             QWidget* parent = nullptr);

    void setTitle(const QString& title);
    /// A symbol drawn before the title (empty: none).
    void setSymbol(const QString& name);
    void setFullWidth(bool fullWidth);
    void setButtonHeight(qreal height);
    /// Font size of the label before the text-size factor (13.5 unless a caller needs another).
    void setFontSize(qreal points);
    void setInset(qreal inset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    qreal currentScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refreshLayer();
    QFont labelFont() const;

    qreal m_height;
    bool m_fullWidth;
    qreal m_fontSize = 13.5;
    qreal m_inset = 18;
    QString m_symbol;
    qreal m_textScale;
    LayerEffect* m_layer;
};

} // namespace tidora
