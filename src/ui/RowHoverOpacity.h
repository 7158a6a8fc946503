// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace tidora {

class AnimatedValue;

/// Shows a part of a row only while the row is hovered (`visibleWhenHovered` true) or only while it
/// is not (false), fading in 0.15 s; the part keeps its layout space either way. Outside any row the
/// row counts as not hovered. Owned by the widget it fades; main thread.
class RowHoverOpacity : public QObject {
    Q_OBJECT
public:
    static RowHoverOpacity* apply(QWidget* content, bool visibleWhenHovered);

    qreal opacity() const;

private:
    RowHoverOpacity(QWidget* content, bool visibleWhenHovered);

    QWidget* m_content;
    bool m_visibleWhenHovered;
    AnimatedValue* m_opacity;
};

} // namespace tidora
