// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tidora {

class Pill;
class RollingLabel;

/// One fact about an item: a caption with its symbol, the figure (digits roll when it changes)
/// with an optional amber badge beside it, and a note underneath, on a faint rounded plate that
/// takes all the width offered. All texts are shown as given. Main thread.
class MetaTile : public QWidget {
    Q_OBJECT
public:
    MetaTile(const QString& symbol, const QString& label, const QString& value, const QString& sub,
             const std::optional<QString>& badge = std::nullopt, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setSub(const QString& sub);
    void setBadge(const std::optional<QString>& badge);
    RollingLabel* valueLabel() const { return m_value; }
    Pill* badgePill() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The badge stands beside the figure while both fit the tile, else on a line of its own under it.
    void placeBadge();

    RollingLabel* m_value;
    Pill* m_badge;
    QLabel* m_sub;
    QHBoxLayout* m_figure;
    QHBoxLayout* m_badgeLine;
};

} // namespace tidora
