// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class QGridLayout;

namespace tidora::test {

/// One picture of the component gallery: components laid out in rows, each with a small caption
/// naming its state, on the window background. Actions queued with `after` run once the sheet is
/// on screen (hovering, pressing), before it is rendered.
class GallerySheet {
public:
    explicit GallerySheet(const QString& title, int columns = 1, int width = 0);
    ~GallerySheet();

    /// Adds `widget` in the next cell under `caption`; `stretch` lets it take the cell's width.
    QWidget* add(const QString& caption, QWidget* widget, bool stretch = false);
    void after(std::function<void()> action);
    bool render(const QString& path);
    QWidget* root() const { return m_root; }

    /// Sends the pointer into `w` (enter event) or presses the left button on it.
    static void hover(QWidget* w);
    static void press(QWidget* w);

private:
    void fit();

    QWidget* m_root;
    QGridLayout* m_grid;
    int m_columns;
    int m_count = 0;
    QList<std::function<void()>> m_after;
};

} // namespace tidora::test
