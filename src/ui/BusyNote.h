// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QFont;
class QLabel;

namespace tidora {

/// What the views that show work under way share: a spinner beside a shimmering secondary text,
/// which fades in each time it is shown and is read out as its text. The subclasses lay the two
/// out. Main thread.
class BusyNote : public QWidget {
    Q_OBJECT
public:
    void setText(const QString& text);
    QLabel* textLabel() const { return m_text; }

protected:
    BusyNote(const QString& text, const QFont& font, int fadeMs, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text;
    int m_fadeMs;
};

} // namespace tidora
