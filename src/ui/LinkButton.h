// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

/// The desktop's link-style button: a title (and an optional symbol before or after it) in the
/// accent colour with no plate, dimmed while pressed and greyed when disabled. `clicked()` is the
/// action. Main thread.
class LinkButton : public Pressable {
    Q_OBJECT
public:
    /// `points` is the font size as given (the caller applies the text-size factor).
    LinkButton(const QString& title, qreal points, const QString& symbol = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    /// The symbol follows the title, drawn at `points` (a chevron that leads on, say).
    void setTrailingSymbol(const QString& symbol, qreal points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal symbolWidth() const;

    qreal m_points;
    QString m_symbol;
    qreal m_symbolPoints;
    bool m_trailing = false;
};

} // namespace tidora
