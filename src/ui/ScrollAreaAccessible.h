// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace tidora {

/// What a screen reader reads of a plain scroll area: its viewport and whichever scroll bars and
/// corner show, counted afresh at each question. A reader in another process asks for a child by
/// the index it counted a moment ago; a scroll bar may have gone since, so an index past the end
/// answers nothing instead of reading past the list (Qt's own interface does not check it).
/// Owned by Qt's cache of interfaces; main thread.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    /// Whether `object` is a scroll area Qt would read with its own scroll-area interface (not a
    /// list view, a text editor or another Qt class built on one).
    static bool covers(const QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QWidgetList shownChildren() const;
};

} // namespace tidora
