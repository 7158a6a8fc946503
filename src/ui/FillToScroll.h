// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace tidora {

/// For a list built in batches as its scroll bar nears the end: a window taller than the rows
/// built has no scroll bar to move, so this asks for more, when the viewport is shown or resized
/// or a watched list's layout changes, while the content is no taller than the viewport and
/// `more` says it built some. Main thread; a child of the area.
class FillToScroll : public QObject {
public:
    FillToScroll(QScrollArea* area, std::function<bool()> more);

    /// Also looks at `list`, whose layout changes as rows are added (the last one given).
    void watch(QWidget* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_area;
    std::function<bool()> m_more;
    QPointer<QWidget> m_list;
    bool m_pending = false;
};

} // namespace tidora
