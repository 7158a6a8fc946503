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

/// The output folder (made) and the sample home of a screen tool called `TOOL OUT_DIR SAMPLE_HOME`;
/// nothing, after saying why on standard error, when the arguments are missing or the home lacks
/// `marker` (a folder every sample home has).
struct ScreenToolPaths {
    QString out;
    QString home;
};
std::optional<ScreenToolPaths> screenToolPaths(int argc, char** argv, const char* tool, const QString& marker);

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
