// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

/// A group's badge: its symbol in white on a rounded square washed from the group colour to the
/// same at 65 %, with an optional coloured shadow. Main thread.
class ReviewBadge : public QWidget {
    Q_OBJECT

public:
    ReviewBadge(const QString& symbol, const QColor& color, qreal side, qreal symbolPoints, qreal radius, bool shadow,
                QWidget* parent = nullptr);

    void set(const QString& symbol, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
    qreal m_side;
    qreal m_points;
    qreal m_radius;
    bool m_shadow;
};

/// A size pill of a group tile: a symbol and a size in one colour on a capsule of it at 12 %. Never
/// wraps or shrinks. Main thread.
class ReviewPill : public QWidget {
    Q_OBJECT

public:
    ReviewPill(const QString& symbol, const QColor& color, const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
    QString m_text;
};

} // namespace tidora
