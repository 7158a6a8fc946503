// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

#include <QPointer>

class QVariantAnimation;

namespace tidora {

class UpdaterStore;

/// The toolbar button that appears while an update is known: a gradient capsule with an arrow,
/// "업데이트" and a red badge dot. Its tooltip says whether the update is already downloaded;
/// pressing it calls `UpdaterStore::pillTapped`. Main thread; the store is not owned.
class UpdatePill : public Pressable {
    Q_OBJECT
public:
    explicit UpdatePill(UpdaterStore* store, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    /// 0 while absent, 1 while shown; between while it enters or leaves.
    qreal presence() const { return m_presence; }
    qreal hoverScale() const { return m_hoverScale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refresh();
    void animateHover(qreal to);
    QRectF capsuleRect() const;
    qreal textWidth() const;

    QPointer<UpdaterStore> m_store;
    qreal m_fontPx;
    qreal m_presence = 0;
    qreal m_hoverScale = 1;
    QVariantAnimation* m_presenceAnim;
    QVariantAnimation* m_hoverAnim;
};

} // namespace tidora
