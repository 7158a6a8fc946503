// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <optional>

namespace tidora::test {

/// Before the QApplication exists: draw offscreen and keep the runtime folder below the build tree,
/// unless the caller has chosen otherwise.
void prepareOffscreen();
/// Once the QApplication exists: the name the settings are filed under, and motion off so every
/// picture shows views in their final state.
void prepareScreens();

/// The application of a screen tool, set up as Tidora's own: drawn offscreen (`prepareOffscreen`),
/// no update checks, the app's style, then `prepareScreens`.
class ScreenToolApp : public QApplication {
public:
    ScreenToolApp(int& argc, char** argv);
};

/// The output folder of a tool called `TOOL OUT_DIR`, made and absolute; nothing, after printing the
/// usage, when it is missing or looks like an option ("--help" asks for the usage; any other name
/// that starts with "-" is refused, never made as a folder).
std::optional<QString> outputFolder(int argc, char** argv, const char* usage);

/// The output folder (made) and the home of a screen tool called `TOOL OUT_DIR HOME`; nothing, after
/// saying why, when an argument is missing or looks like an option, or the home is no folder. Any
/// home will do, Mac-style or Linux-style; the tool shows it through a `ShownHome`.
struct ScreenToolPaths {
    QString out;
    QString home;
};
std::optional<ScreenToolPaths> screenToolPaths(int argc, char** argv, const char* tool);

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
