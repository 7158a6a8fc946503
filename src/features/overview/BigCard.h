// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/HeroCard.h"

class QVBoxLayout;

namespace tidora {

class RollingLabel;
class SpacedText;

/// The layout the overview's safe-clean and Trash cards share: an icon beside a label and a large
/// value, a description, the card's button at the bottom and room for a footnote under it, on a
/// tinted dashboard card at least 210 points high. Font sizes follow the text-size setting; layout
/// sizes do not. Main thread.
class BigCard : public HeroCard {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 210;
    static constexpr int kIconSide = 54;
    static constexpr int kButtonHeight = 44;
    static constexpr int kFootnoteHeight = 18;

    /// Takes over `icon` (held in a 54-point square) and `button` (44 points high).
    BigCard(const QList<QColor>& tint, QWidget* icon, QWidget* button, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setValueColor(const QColor& color);
    void setDescription(const QString& text);
    /// Shows `footnote` under the button (taken over), or leaves its room empty when null.
    void setFootnote(QWidget* footnote);

    RollingLabel* labelView() const { return m_label; }
    RollingLabel* valueView() const { return m_value; }
    SpacedText* descriptionView() const { return m_desc; }
    QWidget* footnote() const { return m_footnote; }

private:
    RollingLabel* m_label;
    RollingLabel* m_value;
    SpacedText* m_desc;
    QVBoxLayout* m_footnoteBox;
    QWidget* m_footnote = nullptr;
};

} // namespace tidora
