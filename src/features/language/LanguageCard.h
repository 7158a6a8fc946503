// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"

#include "ui/Pressable.h"

namespace tidora {

class AnimatedValue;
class LanguageBadge;

/// One choice of the language sheet, 52 points high and as wide as offered: the badge, the native
/// name over the name in the interface language (for following the system: that text over the
/// language the system resolves to), and a checkmark while selected, on a tinted plate. Main thread.
class LanguageCard : public Pressable {
    Q_OBJECT
public:
    explicit LanguageCard(AppLanguage language, QWidget* parent = nullptr);

    AppLanguage language() const { return m_language; }
    /// Looks both lines up again (after the interface language changed).
    void refreshTexts();
    QString firstLine() const { return m_first; }
    /// Empty draws nothing, but the line keeps its place.
    QString secondLine() const { return m_second; }
    /// The checkmark's entrance, 0 (gone) … 1 (shown).
    qreal checkmarkShown() const;
    LanguageBadge* badge() const { return m_badge; }

    static constexpr int kHeight = 52;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppLanguage m_language;
    qreal m_scale;
    QString m_first;
    QString m_second;
    LanguageBadge* m_badge;
    AnimatedValue* m_check;
};

} // namespace tidora
