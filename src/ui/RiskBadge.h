// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"
#include "ui/Popover.h"
#include "ui/Pressable.h"

#include <QPointer>
#include <QTimer>
#include <optional>

namespace tidora {

class AnimatedValue;
class Popover;

/// A risk grade as a small capsule: its symbol and, optionally, its label. Resting on it for
/// 0.35 s, or clicking it, opens the explainer above it; leaving closes it at once, a second click
/// too. `reason` is the item's own explanation, already translated. It takes no stop of the Tab key:
/// a screen reader reads the grade and the explanation as its name. Main thread.
class RiskBadge : public Pressable {
    Q_OBJECT
public:
    explicit RiskBadge(Risk risk, bool showLabel = false, std::optional<QString> reason = std::nullopt,
                       QWidget* parent = nullptr);
    ~RiskBadge() override;

    Risk risk() const { return m_risk; }
    bool isInfoShown() const { return m_showInfo; }
    /// A hover is counting down to open the explanation.
    bool isHoverPending() const { return m_hoverTask.isActive(); }
    /// Opens or closes the explainer (the badge's `showInfo`).
    void setInfoShown(bool shown);
    /// The one accessible label of the badge, which says the grade once: grade label, ". ", then the
    /// reason if one was given (even empty), else the grade's summary; the safe grade's summary, which
    /// says it is safe to remove, stands alone.
    static QString accessibleLabel(Risk risk, const std::optional<QString>& reason);
    /// Delay of the hover before the explainer opens.
    static constexpr int kHoverDelayMs = 350;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Popover* popover() const { return m_popover; }

Q_SIGNALS:
    void infoShownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    Risk m_risk;
    bool m_showLabel;
    std::optional<QString> m_reason;
    qreal m_textScale;
    bool m_showInfo = false;
    QTimer m_hoverTask;
    AnimatedValue* m_tint;
    QPointer<Popover> m_popover;
};

} // namespace tidora
