// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

namespace tidora {

/// A strip that scrolls its content sideways only: as tall as the content (and its scroll bar while
/// one shows), as wide as it is given, so a wide table scrolls inside its card while the page around
/// it keeps to the window. The content is never narrower than its own minimum. Main thread; owns
/// the content.
class SidewaysScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit SidewaysScroll(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
};

} // namespace tidora
