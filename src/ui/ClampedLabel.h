// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

/// Plain text wrapped to its width onto at most `maxLines` lines (between words where it can, else
/// anywhere); a text that needs more is cut in the middle so its start and end stay readable. The
/// whole text is its tooltip. Main thread.
class ClampedLabel : public QWidget {
    Q_OBJECT

public:
    ClampedLabel(const QString& text, int maxLines, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    /// The text as drawn at `width`.
    QString shownText(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineCount(const QString& text, int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
};

} // namespace tidora
