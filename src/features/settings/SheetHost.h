// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace tidora {

/// A sheet around one view (the access guide, the language sheet, a message), presented inside its
/// window through `SheetLayer`: the view decides the size, and the sheet follows when the view's
/// size hint changes. Escape and the window's own close reject it. Main thread; deletes itself once
/// closed.
class SheetHost : public QDialog {
    Q_OBJECT
public:
    SheetHost(QWidget* content, QWidget* parent);

    QWidget* content() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* m_content;
};

} // namespace tidora
