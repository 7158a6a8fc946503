// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/Revalidation.h"

#include "support/CloudFixtures.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

QStringList namesOf(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url.section(QLatin1Char('/'), -2);
    return out;
}

} // namespace

// One request holding every way a target can change between the pane's look and the move.
TEST(Revalidation, HoldsBackWhatChangedOrWouldLoseItsOtherCopy)
{
    test::TestHome home;
    const QByteArray pdf(3000, 'p');
    const auto at = [&](const char* rel) { return home.path(QString::fromUtf8(rel)); };
    home.file(QStringLiteral("Documents/kept.pdf"), pdf);
    home.file(QStringLiteral("Downloads/dup.pdf"), pdf);        // copy of kept.pdf: may go
    home.file(QStringLiteral("Downloads/also.pdf"), pdf);       // copy of a file that goes too
    home.file(QStringLiteral("Documents/Old/inside.pdf"), pdf); // …inside a folder that goes
    home.file(QStringLiteral("Downloads/inDir.pdf"), pdf);
    home.file(QStringLiteral("Downloads/x.pdf"), pdf); // x and y name each other
    home.file(QStringLiteral("Downloads/y.pdf"), pdf);
    home.file(QStringLiteral("Downloads/edited.pdf"), QByteArray(3000, 'q'));
    home.file(QStringLiteral("Downloads/kit.zip")); // extracted into kit/, still there
    home.dir(QStringLiteral("Downloads/kit"));
    home.file(QStringLiteral("Downloads/gone.zip")); // its folder was deleted
    home.file(QStringLiteral("Downloads/both.zip")); // its folder goes in this request
    home.dir(QStringLiteral("Downloads/both"));
    home.file(QStringLiteral(".ssh/config"));
    home.file(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/notes.txt"));

    const auto t = [&](const char* rel, const char* same = nullptr, const char* req = nullptr) {
        CleanTarget target;
        target.url = at(rel);
        if (same)
            target.sameContentAs = at(same);
        if (req)
            target.requiresPath = at(req);
        return target;
    };
    const QList<CleanTarget> targets{
        t("Downloads/dup.pdf", "Documents/kept.pdf"),
        t("Downloads/also.pdf", "Downloads/dup.pdf"),
        t("Documents/Old"),
        t("Downloads/inDir.pdf", "Documents/Old/inside.pdf"),
        t("Downloads/x.pdf", "Downloads/y.pdf"),
        t("Downloads/y.pdf", "Downloads/x.pdf"),
        t("Downloads/edited.pdf", "Documents/kept.pdf"),
        t("Downloads/kit.zip", nullptr, "Downloads/kit"),
        t("Downloads/gone.zip", nullptr, "Downloads/gone"),
        t("Downloads/both.zip", nullptr, "Downloads/both/"),
        t("Downloads/both"),
        t(".ssh/config"),
        t("Library/Mobile Documents/com~apple~CloudDocs/notes.txt"),
    };

    const Revalidation r = Revalidation::of(targets);
    EXPECT_EQ(namesOf(r.movable),
              (QStringList{"Downloads/dup.pdf", "Documents/Old", "Downloads/kit.zip", "Downloads/both"}));
    EXPECT_EQ(namesOf(r.heldBack),
              (QStringList{"Downloads/also.pdf", "Downloads/inDir.pdf", "Downloads/x.pdf", "Downloads/y.pdf",
                           "Downloads/edited.pdf", "Downloads/gone.zip", "Downloads/both.zip"}));
    EXPECT_EQ(namesOf(r.guarded), QStringList{".ssh/config"});
    EXPECT_EQ(namesOf(r.cloud), QStringList{"com~apple~CloudDocs/notes.txt"});
}

// The rules of place judge where an item really is, its folders' links resolved: a file reached
// through ~/Downloads, a link into a synced folder, is a cloud item; a copy reached through a link to a
// folder the same request removes leaves with that folder, so the duplicate stays.
TEST(Revalidation, PlaceRulesJudgeWhereTheItemReallyIs)
{
    test::TestHome home;
    const QByteArray pdf(3000, 'p');
    home.file(QStringLiteral("Dropbox/Downloads/App 1.0.dmg"));
    home.symlink(QStringLiteral("Downloads"), home.path(QStringLiteral("Dropbox/Downloads")));
    home.file(QStringLiteral("Archive/Real/kept.pdf"), pdf);
    home.symlink(QStringLiteral("Papers"), home.path(QStringLiteral("Archive/Real")));
    home.file(QStringLiteral("Desktop/dup.pdf"), pdf);

    CleanTarget dmg;
    dmg.url = home.path(QStringLiteral("Downloads/App 1.0.dmg"));
    CleanTarget dup;
    dup.url = home.path(QStringLiteral("Desktop/dup.pdf"));
    dup.sameContentAs = home.path(QStringLiteral("Papers/kept.pdf"));
    CleanTarget folder;
    folder.url = home.path(QStringLiteral("Archive/Real"));

    const Revalidation r = Revalidation::of({dmg, dup, folder});
    EXPECT_EQ(namesOf(r.cloud), QStringList{"Downloads/App 1.0.dmg"});
    EXPECT_EQ(namesOf(r.heldBack), QStringList{"Desktop/dup.pdf"}) << "its other copy leaves with Archive/Real";
    EXPECT_EQ(namesOf(r.movable), QStringList{"Archive/Real"});
}

// A folder a sync client's settings name, or one named as a second Dropbox account's, is cloud storage
// at the move too, reached through ~/Downloads or not: such a target stays with the cloud reason.
TEST(Revalidation, SyncClientsFoldersAreCloudAtTheMove)
{
    namespace cloud = test::CloudFixtures;
    const struct {
        const char* what;
        QString folder;
        std::optional<cloud::Client> client;
    } cases[] = {
        {"Dropbox (Personal)", QStringLiteral("Dropbox (Personal)"), std::nullopt},
        {"Seafile", QStringLiteral("Team Files"), cloud::Client::seafile},
        {"Synology Drive", QStringLiteral("Team Files"), cloud::Client::synology},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString folder = home.dir(c.folder);
        if (c.client)
            cloud::configure(home, *c.client, folder);
        home.file(c.folder + QStringLiteral("/Downloads/App 1.0.dmg"));
        home.file(c.folder + QStringLiteral("/notes.txt"));
        home.symlink(QStringLiteral("Downloads"), home.path(c.folder + QStringLiteral("/Downloads")));
        CleanTarget linked;
        linked.url = home.path(QStringLiteral("Downloads/App 1.0.dmg"));
        CleanTarget direct;
        direct.url = folder + QStringLiteral("/notes.txt");
        const Revalidation r = Revalidation::of({linked, direct});
        EXPECT_EQ(namesOf(r.cloud), (QStringList{"Downloads/App 1.0.dmg", c.folder.section(QLatin1Char('/'), -1) +
                                                                              QStringLiteral("/notes.txt")}));
        EXPECT_TRUE(r.movable.isEmpty());
    }
}
