// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheAppIndex.h"
#include "features/downloads/DownloadsStore.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

InstalledApp indexedApp(const char* name, const char* id, const char* url = nullptr)
{
    InstalledApp a;
    a.name = QString::fromUtf8(name);
    a.bundleID = QString::fromUtf8(id);
    a.url = url ? QString::fromUtf8(url) : QStringLiteral("/Applications/") + a.name + QStringLiteral(".app");
    return a;
}

QString nameOf(const InstalledApp* a)
{
    return a ? a->name + QLatin1Char('@') + a->url : QStringLiteral("none");
}

} // namespace

TEST(CacheAppIndex, NormKeepsLettersOfEveryScriptOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Visual Studio Code 2", "visualstudiocode"},
        {"카카오톡 3.0", "카카오톡"},
        {"Ünïcode-App_1", "ünïcodeapp"},
        {"e\u0301cole", "e\u0301cole"}, // a combining accent is part of its letter
        {"1234 !?", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DownloadsStore::norm(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(CacheAppIndex, MatchByIdentifierNameAndIdentifierPrefix)
{
    const CacheAppIndex index({
        indexedApp("Editor", "com.example.editor"),
        indexedApp("Editor Copy", "com.example.editor", "/Applications/Copy.app"),
        indexedApp("Example", "com.example"),
        indexedApp("Visual Studio Code", "com.microsoft.VSCode"),
        indexedApp("Visual Studio Code", "com.other.code", "/Other/Code.app"),
        indexedApp("Nameless", ""),
    });
    const std::pair<const char*, const char*> cases[] = {
        {"COM.EXAMPLE.EDITOR", "Editor@/Applications/Editor.app"}, // the first of one identifier wins
        {"visual-studio code", "Visual Studio Code@/Applications/Visual Studio Code.app"},
        {"com.example.editor.ShipIt", "Editor@/Applications/Editor.app"}, // the longer identifier wins
        {"com.example.other", "Example@/Applications/Example.app"},
        {"com.exampleeditor", "none"},
        {"1234", "none"}, // nothing left after normalising: never looked up by name
        {".hidden", "none"},
    };
    for (const auto& [name, owner] : cases)
        EXPECT_EQ(nameOf(index.match(QString::fromUtf8(name))), QString::fromUtf8(owner)) << name;
}

TEST(CacheAppIndex, PickOneApplicationOfAVendor)
{
    const CacheAppIndex index({
        indexedApp("Pro Studio", "com.acme.prostudio"),
        indexedApp("Acme Pro Studio", "com.acme.acmeprostudio"),
        indexedApp("Acme Player", "com.acme.player"),
        indexedApp("Twin", "com.dup.twin"),
        indexedApp("Twin", "com.dup.twin2", "/Other/Twin.app"),
        indexedApp("Single", "single"),
    });
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Studio", "Acme", "Pro Studio@/Applications/Pro Studio.app"}, // 3 extra letters fit in "acme", 7 do not
        {"Player", "ACME", "Acme Player@/Applications/Acme Player.app"},
        {"Acme Player", "Acme", "Acme Player@/Applications/Acme Player.app"},
        {"Pla", "Acme", "none"}, // fewer than four letters
        {"Twin", "dup", "none"}, // two copies: no single owner
        {"Studio", "nobody", "none"},
        {"Single", "single", "none"}, // a one-part identifier names no vendor
    };
    for (const auto& [name, vendor, owner] : cases)
        EXPECT_EQ(nameOf(index.pick(QString::fromUtf8(name), QString::fromUtf8(vendor))), QString::fromUtf8(owner))
            << name << " / " << vendor;

    EXPECT_EQ(index.vendorApps(QStringLiteral("Acme")).size(), 3);
    EXPECT_TRUE(index.vendorApps(QStringLiteral("single")).isEmpty());
}
