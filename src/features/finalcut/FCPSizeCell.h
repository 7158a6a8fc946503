// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/CountingSize.h"

namespace tidora {

/// One library's bytes of one kind in the table: the figure in equal-width digits, "—" for none, and
/// for a kind that is off the figure dimmed and struck through. Main thread.
class FCPSizeCell : public CountingSize {
    Q_OBJECT

public:
    explicit FCPSizeCell(const QFont& font, QWidget* parent = nullptr);

    /// Shows `bytes` for a kind that is on (`active`) or off.
    void setBytes(qint64 bytes, bool active);
    bool isStruck() const { return m_struck; }
    /// The text drawn now.
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ink() const;

    QFont m_font;
    bool m_active = true;
    bool m_struck = false;
};

} // namespace tidora
