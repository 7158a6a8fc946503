// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tidora {

/// The standard container: content inset by `padding` on a plate of radius 20 in the background
/// colour, edged with a hairline that stays inside the card and lifted by a faint shadow. It is
/// exactly as large as the padded content and does not clip it. Main thread.
class CardContainer : public QWidget {
    Q_OBJECT
public:
    explicit CardContainer(qreal padding, QWidget* content = nullptr, QWidget* parent = nullptr);

    /// The column the content goes into (inset by the padding).
    QVBoxLayout* body() const { return m_body; }
    void setContent(QWidget* content);
    qreal padding() const { return m_padding; }

    static constexpr qreal kRadius = 20;
    static constexpr qreal kBorder = 0.5;

    /// The part of the card's outline worth stroking to repaint `exposed`: the whole card, a shorter
    /// rectangle whose ends lie out of sight, or none when the exposed part touches no edge.
    static QRectF borderSpan(const QRectF& card, const QRectF& exposed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_padding;
    QVBoxLayout* m_body;
};

} // namespace tidora
