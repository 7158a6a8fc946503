// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include "ui/Pressable.h"

#include <optional>

namespace tidora {

class ActivityIndicator;
class AnimatedValue;

/// One row of the sidebar: the pane's symbol and title, and on the right either its badge or, while
/// the store behind it scans, a small spinner with the same text beside it. Drawn with the selection
/// tint while its pane is current. A screen reader reads it as an item of the sidebar's list, named
/// after its pane, its badge as the description, selected while current. Main thread; owned by
/// the sidebar.
class SidebarRow : public Pressable {
    Q_OBJECT

public:
    /// `largeText` scales the fonts and the height by 1.15.
    SidebarRow(Pane pane, bool largeText, QWidget* parent = nullptr);

    Pane pane() const { return m_pane; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& badge() const { return m_badge; }
    /// Changes of `busy` move the text between the badge and the spinner with a short spring.
    void setState(bool busy, const std::optional<QString>& badge);

    /// The text drawn in the row's badge (right edge), none while busy.
    std::optional<QString> listBadge() const;
    /// The text drawn beside the spinner, none unless busy.
    std::optional<QString> busyText() const;
    ActivityIndicator* spinner() const { return m_spinner; }
    QFont labelFont() const { return m_labelFont; }
    QFont busyFont() const { return m_busyFont; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();
    qreal trailingWidth(qreal busyShown) const;

    Pane m_pane;
    qreal m_scale;
    QFont m_labelFont;
    QFont m_busyFont;
    QFont m_badgeFont;
    bool m_busy = false;
    std::optional<QString> m_badge;
    ActivityIndicator* m_spinner;
    AnimatedValue* m_busyShown;
};

} // namespace tidora
