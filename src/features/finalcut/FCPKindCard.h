// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPKind.h"

#include "ui/Pressable.h"

namespace tidora {

class AnimatedValue;
class SelectBox;
class WrappingLabel;

/// One cache kind as a card to turn on and off: a selection box with the kind's name, its line on
/// how the media comes back below, on glass that takes the accent's tint and an accent rim while
/// the kind is on. The whole card is the button; the box inside takes no clicks of its own. The card
/// shows what it is told and reports presses. Main thread.
class FCPKindCard : public Pressable {
    Q_OBJECT

public:
    explicit FCPKindCard(FCPKind kind, bool on, QWidget* parent = nullptr);

    FCPKind kind() const { return m_kind; }
    bool isOn() const { return m_on; }
    /// Changes of the look spring with the reveal motion.
    void setOn(bool on);
    SelectBox* box() const { return m_box; }
    WrappingLabel* titleLabel() const { return m_title; }
    WrappingLabel* descLabel() const { return m_desc; }
    /// Share of the "on" look drawn now, 0 to 1.
    qreal onShare() const;

    static constexpr qreal kRadius = 16;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FCPKind m_kind;
    bool m_on;
    SelectBox* m_box;
    WrappingLabel* m_title;
    WrappingLabel* m_desc;
    AnimatedValue* m_share;
};

} // namespace tidora
