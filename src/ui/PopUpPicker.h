// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

#include <QStringList>

class QMenu;

namespace tidora {

/// The desktop's pop-up menu button: the chosen entry on a raised white plate with the up-and-down
/// chevrons at its end; pressing it opens a menu of every entry with the chosen one checked.
/// Picking an entry emits `currentChanged`; `setCurrent` from the caller changes the shown entry
/// without a signal. The hidden label of the picker is its accessible name. Main thread.
class PopUpPicker : public Pressable {
    Q_OBJECT

public:
    /// `width` in points (the text-size factor is applied here).
    PopUpPicker(const QStringList& entries, int current, qreal width, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    QStringList entries() const { return m_entries; }
    /// The menu while it is open (null otherwise), so tests can pick from it.
    QMenu* openMenu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    /// The user picked entry `index` (never the one already shown).
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popUp();

    QStringList m_entries;
    int m_current;
    qreal m_width;
    qreal m_textScale;
    QMenu* m_menu = nullptr;
};

} // namespace tidora
