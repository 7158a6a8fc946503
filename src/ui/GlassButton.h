// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

/// The desktop's glass button: a small glass capsule (28 points high) with a symbol and a title,
/// or with a label view of the caller's (such as a `RefreshLabel`), which then takes the button's
/// font and text colour; the button takes a new width whenever its title or its label view's
/// text changes. `clicked()` is the action. Main thread.
class GlassButton : public Pressable {
    Q_OBJECT
public:
    explicit GlassButton(const QString& title, const QString& symbol = {}, QWidget* parent = nullptr);
    /// A button whose label is `label`; the button owns it.
    explicit GlassButton(QWidget* label, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSymbol(const QString& symbol);
    QWidget* labelView() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void nameFromLabel();
    void setUp();

    QString m_symbol;
    QWidget* m_label = nullptr;
};

} // namespace tidora
