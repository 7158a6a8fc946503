// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tidora {

class AnimatedValue;

/// A quiet monospaced path on one line, cut in the middle when too long, that shows only while the
/// row around it is hovered (fading in 0.15 s). The full path is its tooltip; while hidden it has
/// no accessible name. Main thread.
class PathLabel : public QWidget {
    Q_OBJECT
public:
    explicit PathLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool isShown() const { return m_shown; }
    qreal drawnOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setShown(bool shown, bool animated);

    QString m_text;
    bool m_shown = false;
    QFont m_font;
    AnimatedValue* m_opacity;
};

} // namespace tidora
