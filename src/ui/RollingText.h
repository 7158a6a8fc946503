// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

class QPainter;

namespace tidora {

class AnimatedValue;

/// One line of text whose changed characters roll like a counter when it changes: what stays the
/// same at both ends stays put, the old middle slides up and out while the new one rises from
/// below. Drawn by its owner; emits `changed` whenever the owner should repaint. Main thread.
class RollingText : public QObject {
    Q_OBJECT
public:
    explicit RollingText(QObject* parent);

    QString text() const { return m_text; }
    /// A new text; it rolls in when `animated` and motion is on, else it simply replaces the old.
    void setText(const QString& text, bool animated = true);
    bool isRolling() const;

    /// Draws the line in `rect`, shrunk down to `minScale` to fit and then elided.
    void paint(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, Qt::Alignment align,
               qreal minScale = 1.0) const;

Q_SIGNALS:
    void changed();

private:
    QString m_text;
    QString m_old;
    AnimatedValue* m_progress;
};

} // namespace tidora
