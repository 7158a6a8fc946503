// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/screenshots/Shot.h"

#include <QWidget>

class QLabel;

namespace tidora {

class ScreenshotsStore;
class SelectBox;
class ShotGrid;

/// One date section of the screenshots pane: a header row (a selection box that is on when every
/// item is chosen and partial when some are, the date title in 15-point semibold, the count and size
/// in 12.5-point secondary) above the tiles. Clicking the box chooses the whole section, or clears it
/// when it was fully chosen. Main thread.
class ShotSection : public QWidget {
    Q_OBJECT

public:
    ShotSection(ScreenshotsStore& store, const QString& title, bool largeText, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    /// The section's items, in store order.
    void setShots(const QList<Shot>& shots);

    QWidget* header() const { return m_header; }
    SelectBox* selectBox() const { return m_box; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* infoLabel() const { return m_info; }
    ShotGrid* grid() const { return m_grid; }

Q_SIGNALS:
    void toggled(const QString& path);
    void revealRequested(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ScreenshotsStore& m_store;
    QString m_title;
    QWidget* m_header;
    SelectBox* m_box;
    QLabel* m_titleLabel;
    QLabel* m_info;
    ShotGrid* m_grid;
};

} // namespace tidora
