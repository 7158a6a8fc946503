// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/HeroCard.h"

namespace tidora {

class AppModel;
class GradientButton;
class SymbolView;

/// The wide amber card that asks for full disk access while it is missing: a bouncing lock, a
/// title and a sentence, and a highlighted button that opens the guide (it sets
/// `AccessStore::showGuide`). Whoever shows it (the overview) removes it once access is granted.
/// Texts and sizes are read when it is built. Main thread.
class AccessCard : public HeroCard {
    Q_OBJECT
public:
    explicit AccessCard(AppModel& model, QWidget* parent = nullptr);

    GradientButton* button() const { return m_button; }
    SymbolView* lockSymbol() const { return m_lock; }

private:
    GradientButton* m_button;
    SymbolView* m_lock;
};

} // namespace tidora
