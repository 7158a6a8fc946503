// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SidebarItems.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace tidora {

class AppModel;
class SidebarRow;

/// The left column of the window: the panes in their groups, each row with its spinner and badge,
/// and the settings button pinned to the bottom. Selecting a row makes its pane current; the rows
/// follow the model and its stores. The list is one stop of the Tab key and the settings button the
/// next; the arrows walk the rows and on to the settings button, Home and End go to the first and
/// the last row. A screen reader reads a list whose current row has the focus. Reads the text-size
/// setting when built. Main thread.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    /// 248 points, or 285.2 with the larger text.
    static qreal widthFor(bool largeText) { return largeText ? 248 * 1.15 : 248; }

    explicit Sidebar(AppModel& model, QWidget* parent = nullptr);

    /// The row of `pane`, null when the sidebar lists no such row now.
    SidebarRow* row(Pane pane) const;
    QList<SidebarRow*> rows() const { return m_rows; }
    /// The shown group titles, translated, in order (the first group has none).
    QStringList sectionTitles() const;
    QAbstractButton* settingsButton() const { return m_settings; }

    /// Brings rows, badges and the selection in line with the model.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void watchStores();

    AppModel& m_model;
    bool m_largeText;
    QList<SidebarItems::Section> m_sections;
    QList<SidebarRow*> m_rows;
    QList<QLabel*> m_headers;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QAbstractButton* m_settings;
    /// The row a screen reader last heard of as the focus.
    QPointer<SidebarRow> m_announced;
};

} // namespace tidora
