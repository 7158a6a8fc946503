#pragma once

#include "core/AppLanguage.h"

#include <QList>
#include <QString>

namespace tidora::test {

/// Before the QApplication exists: draw offscreen and keep the runtime folder below the build tree,
/// unless the caller has chosen otherwise.
void prepareOffscreen();
/// Once the QApplication exists: the name the settings are filed under, and motion off so every
/// picture shows views in their final state.
void prepareScreens();

/// One set of pictures: a language and whether the larger text is on, with the folder (or file
/// suffix) its pictures go to.
struct ScreenVariant {
    AppLanguage language;
    QString folder;
    bool largeText;

    QString code() const { return AppLanguages::code(language); }
};

/// Korean, English, and English with the larger text.
const QList<ScreenVariant>& screenVariants();

/// Stores the text size in the current home's settings (always a throw-away or sample home).
void useLargeText(bool on);
/// Installs the language's tables straight away, leaving the stored choice untouched.
void useTables(const QString& code);
/// Stores the text size and chooses the language through `Loc::shared()`, as the window would.
void useLanguage(AppLanguage language, bool largeText);

} // namespace tidora::test
