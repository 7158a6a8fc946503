// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tidora {

class RollingLabel;

/// The floating strip at the bottom of a pane: a running summary on the left (one line, digits
/// rolling when it changes, full text as tooltip) and the pane's buttons on the right, on a glass
/// capsule inset 24 points from the sides and 16 from the bottom. Main thread.
class ActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ActionBar(const QString& text, const QList<QWidget*>& content = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    /// Appends a button (or any view) at the right end; the bar owns it.
    void addContent(QWidget* widget);
    RollingLabel* textLabel() const { return m_text; }
    /// The glass capsule's rectangle inside the bar.
    QRectF capsuleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RollingLabel* m_text;
    QHBoxLayout* m_row;
};

} // namespace tidora
