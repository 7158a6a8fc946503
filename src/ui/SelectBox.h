// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

class AnimatedValue;

/// The check box of the lists, 18 by 18 points: on (gradient with a check), partly on (gradient
/// with a minus) or off (an outline). It keeps no state of its own that matters: `clicked()` asks
/// the caller to toggle its model, which then sets the new look. A disabled box is drawn at 35 %
/// and never clicks. A screen reader reads it as a check box named after what it chooses (see
/// `setSubject`), with "선택됨" or "선택 안 됨" as its description. Main thread.
class SelectBox : public Pressable {
    Q_OBJECT
public:
    explicit SelectBox(QWidget* parent = nullptr);
    SelectBox(bool isOn, bool isPartial, bool disabled = false, QWidget* parent = nullptr);

    /// `isPartial` counts only while `isOn` is false.
    void setState(bool isOn, bool isPartial);
    void setOn(bool isOn) { setState(isOn, m_partial); }
    void setPartial(bool isPartial) { setState(m_on, isPartial); }
    bool isOn() const { return m_on; }
    bool isPartial() const { return m_partial; }
    /// What the box chooses (an item's or a group's name), its name to a screen reader; without one
    /// it takes its row's, outside any row the text beside it, and with nothing beside it its state's
    /// words.
    void setSubject(const QString& subject);
    /// The symbol shown: "checkmark", "minus" or empty.
    QString mark() const;

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh(bool animated);
    void refreshName();

    bool m_on = false;
    bool m_partial = false;
    qreal m_textScale;
    AnimatedValue* m_fill;
    AnimatedValue* m_markShown;
    QString m_shownMark;
    QString m_subject;
};

} // namespace tidora
