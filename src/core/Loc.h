// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"

#include <QObject>
#include <QStringList>

namespace tidora {

/// The interface language the user chose, kept in the settings and applied to the translation tables
/// and the formatting locale. Main thread only. `shared()` is the one the window uses; it lives for the
/// whole process.
///
/// The choice is stored as "appLanguage"; "AppleLanguages" mirrors a fixed choice as a one-element
/// list and is absent while the system is followed. Both live in the one defaults file of
/// `AppPaths::defaults()`: the application's own domain and the standard defaults are the same store.
class Loc : public QObject {
    Q_OBJECT

public:
    static Loc& shared();
    /// Reads the stored choice (an unknown code means `system`, and is left stored as it is),
    /// brings "AppleLanguages" in line and applies the language at once.
    explicit Loc(QObject* parent = nullptr);

    AppLanguage language() const { return m_language; }
    /// Stores, mirrors and applies a different language; an equal one does nothing.
    void setLanguage(AppLanguage language);
    /// The language actually shown: the choice, or `systemChoice()` while the system is followed.
    AppLanguage resolved() const;

    /// The best of the 30 languages for this machine's preferred interface languages; `en` when none fits.
    static AppLanguage systemChoice();
    /// The same for a given preference list (BCP 47 tags, most preferred first): the first preferred
    /// language that matches one of ours, matched as a bundle's localisations would be ("zh-TW" is
    /// traditional Chinese, "pt" Brazilian Portuguese, "no" bokmål).
    static AppLanguage systemChoice(const QStringList& preferredLanguages);

Q_SIGNALS:
    void languageChanged(tidora::AppLanguage language);

private:
    void syncSystemLanguage();
    void apply();

    AppLanguage m_language = AppLanguage::system;
};

} // namespace tidora
