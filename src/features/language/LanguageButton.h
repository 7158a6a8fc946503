// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"
#include "ui/SecondaryButton.h"

namespace tidora {

class LanguageBadge;

/// The settings pane's language button: the badge of the chosen language, the native name of the
/// language in effect, and an up-down chevron, on a secondary button. Main thread.
class LanguageButton : public SecondaryButton {
    Q_OBJECT
public:
    /// `chosen` is the stored choice (may be `system`); `shown` the language in effect.
    LanguageButton(AppLanguage chosen, AppLanguage shown, QWidget* parent = nullptr);

    void setLanguage(AppLanguage chosen, AppLanguage shown);
    LanguageBadge* badge() const { return m_badge; }
    /// The name on the button (before any shrinking).
    QString name() const { return m_name; }

    QSize sizeHint() const override;

    static constexpr qreal kMaxContent = 210;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal contentWidth() const;
    QFont nameFont() const;

    LanguageBadge* m_badge;
    QString m_name;
    qreal m_scale;
};

} // namespace tidora
