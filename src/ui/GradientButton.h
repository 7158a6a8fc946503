// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ButtonTone.h"

#include "ui/Pressable.h"

namespace tidora {

class LayerEffect;
class RollingText;
class ShadowCaster;

/// The strong call to action: a capsule filled with the tone's gradient, a gloss on its upper half,
/// a light rim and a coloured glow beneath. It grows a little under the pointer, sinks and darkens
/// while pressed, and turns almost grey and faint when disabled. `clicked()` is the action.
/// Main thread.
class GradientButton : public Pressable {
    Q_OBJECT
public:
    explicit GradientButton(const QString& title, ButtonTone tone = ButtonTone::primary, qreal height = 36,
                            bool fullWidth = false, QWidget* parent = nullptr);

    /// The label; digits that change roll like a counter when `rolling` was switched on.
    void setTitle(const QString& title);
    QString title() const;
    /// A symbol drawn before the title (empty: none).
    void setSymbol(const QString& name);
    QString symbol() const { return m_symbol; }
    void setTone(ButtonTone tone);
    ButtonTone tone() const { return m_tone; }
    void setFullWidth(bool fullWidth);
    void setButtonHeight(qreal height);
    /// Extra space beside the label, on top of the 18 points of the style.
    void setExtraInset(qreal inset);
    void setRolling(bool rolling) { m_rolling = rolling; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Drawn state, for tests.
    qreal currentScale() const;
    qreal glowOpacity() const;
    qreal glowBlur() const;
    qreal glossOpacity() const;
    /// Draws the glow beneath the button, in an ancestor with room for all of it, so no tight parent
    /// cuts it off with a hard edge.
    ShadowCaster* glowCaster() const { return m_glow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refreshLayer();
    qreal labelWidth() const;
    QFont labelFont() const;

    ButtonTone m_tone;
    qreal m_height;
    bool m_fullWidth;
    qreal m_extraInset = 0;
    bool m_rolling = false;
    QString m_symbol;
    qreal m_textScale;
    RollingText* m_label;
    LayerEffect* m_layer;
    ShadowCaster* m_glow;
};

} // namespace tidora
