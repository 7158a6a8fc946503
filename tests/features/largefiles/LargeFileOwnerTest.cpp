// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileOwner.h"

#include "core/Localization.h"
#include "features/apps/AppIndex.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

InstalledApp ownerApp(const char* name, const char* id = "", const char* url = nullptr)
{
    InstalledApp a;
    a.name = QString::fromUtf8(name);
    a.bundleID = QString::fromUtf8(id);
    a.url = url ? QString::fromUtf8(url) : QStringLiteral("/Applications/") + a.name + QStringLiteral(".app");
    return a;
}

} // namespace

TEST(LargeFileOwner, OwnerByThePathUnderTheLibrary)
{
    const QString home = QStringLiteral("/Users/u");
    const AppIndex apps({ownerApp("Sketch Book", "com.example.sketch", "/Applications/Sketch Book.v2.app"),
                         ownerApp("Notes", "COM.EXAMPLE.NOTES")});
    const std::pair<const char*, QString> cases[] = {
        {"/Users/u/Library/Application Support/Google/Chrome/Default/History", "Google Chrome"},
        {"/Users/u/Library/Application Support/Google/movie.mov", "Google movie.mov"},
        {"/Users/u/Library/Application Support/Adobe/com.example.sketch/x", "Adobe Sketch Book.v2"},
        {"/Users/u/Library/Containers/com.example.sketch/Data/Library/x", "Sketch Book.v2"},
        {"/Users/u/Library/Containers/com.example.notes/Data/x", "Notes"}, // identifiers ignore case
        {"/Users/u/Library/Containers/com.example.unknown/Data/x", "com.example.unknown"},
        {"/Users/u/Library/Saved Application State/Thing.app.savedState/x", "Thing.savedState"},
        {"/Users/u/Library/WebKit/.app/x", ""},
        {"/Users/u/Library/Caches/big.bin", "big.bin"}, // two components: the file names itself
        {"/Users/u/Library/Caches", "Caches"},          // one component
        {"/Users/u/Library/huge.bin", "huge.bin"},
        {"/Users/u/Library/Developer/CoreSimulator/x", "Xcode"},
        {"/Users/u/Library/Android/sdk/x", "Android Studio"},
        {"/Users/u/Library/Mail/V10/x", L("메일")},
        {"/Users/u/Library/Messages/Attachments/x", L("메시지")},
        {"/Users/u/Library/Mobile Documents/x", "iCloud"},
        {"/Users/u/Library/developer/x", "developer"}, // names compare with case
        {"/Users/u/Library Old/x", "Old"},             // the character after Library is dropped
        {"/Users/u/Library", "macOS"},
        {"/Users/u/Library//", "macOS"},
    };
    for (const auto& [path, owner] : cases)
        EXPECT_EQ(LargeFileOwner::of(QString::fromUtf8(path), home, apps), owner) << path;
}

// Which installed application a group stands for. The name must end the owner after a space: a bare
// suffix test would let "Note" claim "Keynote", and an application without a name every group.
TEST(LargeFileOwner, AppForAnOwnerGroup)
{
    const QList<InstalledApp> apps{ownerApp(""), ownerApp("Note"), ownerApp("Chrome"), ownerApp("google chrome"),
                                   ownerApp("Xcode")};
    const std::pair<const char*, const char*> cases[] = {
        {"Google Chrome", "Chrome"}, // the first that fits, by either test
        {"GOOGLE CHROME", "google chrome"},
        {"Big CHROME", "none"}, // the suffix test keeps case
        {"Keynote", "none"},
        {"My Note", "Note"},
        {"Xcode", "Xcode"},
        {"xcode", "Xcode"},
        {"", "none"},
        {" ", "none"},
    };
    for (const auto& [owner, expected] : cases) {
        const InstalledApp* found = LargeFileOwner::appFor(QString::fromUtf8(owner), apps);
        EXPECT_EQ(found ? found->name : QStringLiteral("none"), QString::fromUtf8(expected)) << owner;
    }
}
