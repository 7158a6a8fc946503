// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/review/ReviewCleaning.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "platform/RunningApps.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"
#include "support/ZipWriter.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// A French desktop's home: its own folder names from user-dirs.dirs, GNOME's captures under their
// French names, a ZIP beside the folder it was extracted to, a copy of a document in Downloads, the
// desktop's thumbnails. Nothing of it lies where a Mac keeps it.
struct FrenchHome {
    test::EndToEndModel e2e;
    test::TestHome& home = e2e.home;
    AppModel& model = e2e.model;
    QString zip, extracted, report, reportCopy, thumbnails;
    QStringList captures;

    FrenchHome()
    {
        home.userDirs(test::TestHome::frenchDirs());
        const QByteArray photo(300'000, 'p');
        zip = home.path(QStringLiteral("Téléchargements/vacances.zip"));
        test::writeZip(zip, {test::ZipEntry::file(QStringLiteral("vacances/plage.jpg"), photo)});
        extracted = home.file(QStringLiteral("Téléchargements/vacances/plage.jpg"), photo);
        const QByteArray pdf(2'000'000, 'r');
        report = home.file(QStringLiteral("Documents/Rapport.pdf"), pdf);
        reportCopy = home.file(QStringLiteral("Téléchargements/Rapport.pdf"), pdf);
        thumbnails = home.dir(QStringLiteral(".cache/thumbnails"));
        home.file(QStringLiteral(".cache/thumbnails/large/a.png"), 1'500'000);
        captures = {
            home.file(QStringLiteral("Images/Captures d’écran/Capture d’écran du 2026-01-02 10-00-00.png"), 9000),
            home.file(QStringLiteral("Vidéos/Captures vidéo/Capture vidéo du 2026-01-03 11-00-00.webm"), 9000),
            home.file(QStringLiteral("Bureau/Capture d’écran du 2026-01-04 12-00-00.png"), 9000)};
        // A picture the user named: no capture.
        home.file(QStringLiteral("Images/Captures d’écran/vacances.png"), 9000);

        model.installed().setScanner([] { return QList<InstalledApp>{}; });
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.review().setRunningSource([] { return RunningApps(); });
        // The whole computer is not this test's to search.
        model.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
    }

    const ReviewItem* item(const QString& id) const
    {
        for (const ReviewGroup& g : model.review().groups())
            for (const ReviewItem& i : g.items)
                if (i.id == id)
                    return &i;
        return nullptr;
    }
};

QStringList frenchTargetPaths(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url;
    return out;
}

} // namespace

// Every step finds its French folders: the extracted ZIP in Téléchargements is safe, the copy in
// Téléchargements is a loose duplicate of the one in Documents, the captures are found in Images,
// Vidéos and Bureau; the review proposes them and the clean-up moves them.
TEST(FrenchHomeEndToEnd, DownloadsScreenshotsAndReviewFindTheFrenchFolders)
{
    FrenchHome h;
    h.model.review().start(h.model);
    ASSERT_TRUE(test::spinUntil([&] { return h.model.review().phase() == ReviewStore::Phase::done; }, 30000));

    QStringList downloads;
    for (const DLItem& d : h.model.downloads().items())
        downloads << d.url + QLatin1Char(' ') + d.badge;
    EXPECT_EQ(downloads, QStringList{h.zip + QLatin1Char(' ') + L("압축 푼 폴더 있음")});
    EXPECT_EQ(DownloadsStore::folder(), h.home.path(QStringLiteral("Téléchargements")));

    QStringList shots;
    for (const Shot& s : h.model.screenshots().shots())
        shots << s.url;
    shots.sort();
    QStringList expected = h.captures;
    expected.sort();
    EXPECT_EQ(shots, expected);

    ASSERT_EQ(h.model.extras().duplicates().size(), 1);
    EXPECT_EQ(h.model.extras().duplicates()[0].keep, h.report);

    const ReviewItem* dl = h.item(QStringLiteral("dl"));
    ASSERT_TRUE(dl);
    EXPECT_TRUE(dl->selected);
    const ReviewItem* dup = h.item(QStringLiteral("dup-") + h.report);
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->risk, Risk::safe); // the copy lies in Téléchargements
    EXPECT_TRUE(dup->selected);
    ASSERT_TRUE(h.item(QStringLiteral("shots")));

    QStringList chosen;
    for (const ReviewItem& i : h.model.review().selectedItems())
        chosen << frenchTargetPaths(i.targets);
    EXPECT_TRUE(chosen.contains(h.thumbnails)) << chosen.join(QLatin1Char('\n')).toStdString();

    ReviewCleaning::clean(h.model);
    ASSERT_TRUE(h.model.request());
    const auto run = test::runPendingRequest(h.model);
    EXPECT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    for (const QString& gone : {h.zip, h.reportCopy, h.thumbnails})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString& stays : {h.report, h.extracted})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
}
