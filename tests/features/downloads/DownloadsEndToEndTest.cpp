// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "core/FS.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "features/AppModel.h"
#include "features/apps/AppScan.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/clean/CleanRun.h"
#include "features/downloads/DownloadsRow.h"
#include "features/downloads/DownloadsSection.h"
#include "features/downloads/DownloadsStore.h"
#include "features/downloads/DownloadsView.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/Motion.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tidora;
using test::ZipEntry;

namespace {

// What a browser leaves on a download.
void markDownloaded(const QString& path)
{
    const QByteArray mark("0083;65a0f000;Safari;");
    ::setxattr(QFile::encodeName(path).constData(), "user.com.apple.quarantine", mark.constData(), size_t(mark.size()),
               0);
}

QStringList chosenPaths(const DownloadsStore& store)
{
    QStringList p;
    for (const DLItem& item : store.items())
        if (item.selected)
            p << item.url;
    p.sort();
    return p;
}

struct DownloadsHome {
    test::TestHome home;
    std::shared_ptr<test::ManualTicks> ticks = std::make_shared<test::ManualTicks>();
    AppModel model{ticks};

    DownloadsHome()
    {
        Motion::setEnabled(false);
        AppModel::setCurrent(&model);
        model.installed().setScanner([roots = QStringList{home.path(QStringLiteral("Applications"))}] {
            return AppScan::enumerate(roots, LinuxMetadata::instance(), SafetyGuard::ownBundleId());
        });
    }
    ~DownloadsHome()
    {
        ticks->advance(48);
        HistoryStore::flushSaves();
        AppModel::setCurrent(nullptr);
        Motion::setEnabled(true);
    }

    QString dl(const QString& name) const { return home.path(QStringLiteral("Downloads/") + name); }
    bool idle() const { return model.downloads().scanned() && !model.downloads().isScanning(); }

    std::shared_ptr<CleanRun> confirm()
    {
        const CleanRequest request = *model.request();
        CleanRun::Environment env;
        env.runningApps = [] { return RunningApps(); };
        env.wait = &test::noPause;
        auto run = std::make_shared<CleanRun>(request, &model, env);
        QCoro::waitFor(run->run());
        model.setRequest(std::nullopt);
        return run;
    }
};

} // namespace

// The road of the pre-selection: the pane finds the installer of an installed application and a
// completely extracted archive chosen, and nothing else; the run moves exactly those to the Trash
// and records them; undo puts them back and the shown pane lists them again.
TEST(DownloadsEndToEnd, PreselectionCleansAndUndoes)
{
    DownloadsHome f;
    f.home.app(QStringLiteral("Applications/Figma.app"), QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma"),
               QStringLiteral("124.6"));
    const QString installer = f.home.file(QStringLiteral("Downloads/Figma-124.6.0.dmg"), 2 << 20);
    markDownloaded(installer);
    markDownloaded(f.home.file(QStringLiteral("Downloads/Notion-3.9.dmg"), 1 << 20));
    test::extracted(f.home, QStringLiteral("Downloads/proj.zip"), QStringLiteral("Downloads/proj"),
                    {ZipEntry::folder(QStringLiteral("proj/")), ZipEntry::file(QStringLiteral("proj/a.txt"), "hello"),
                     ZipEntry::file(QStringLiteral("proj/img/b.png"), QByteArray(3000, 'b'))},
                    true);
    f.home.file(QStringLiteral("Downloads/never.zip"), test::zipBytes({ZipEntry::file(QStringLiteral("x"), "x")}));
    const QString archive = f.dl(QStringLiteral("proj.zip"));
    const auto installerInode = FS::fileNumber(installer);

    {
        DownloadsView view(f.model);
        view.resize(1100, 800);
        view.show();
        ASSERT_TRUE(test::spinUntil([&] { return f.idle() && f.model.installed().scanned(); }, 30000));
        ASSERT_EQ(f.model.downloads().items().size(), 4);
        EXPECT_EQ(chosenPaths(f.model.downloads()), (QStringList{installer, archive}));
        EXPECT_EQ(f.model.downloads().safe().size(), 2);
        view.cleanButton()->click();
    }
    ASSERT_TRUE(f.model.request());
    EXPECT_EQ(f.model.request()->consequences.size(), 2) << "one line for the installers, one for the archives";
    const auto run = f.confirm();

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    EXPECT_EQ(test::trashList(), (QStringList{installer, archive}));
    EXPECT_TRUE(QFileInfo(f.dl(QStringLiteral("proj"))).isDir()) << "the extracted folder stays";
    EXPECT_TRUE(QFileInfo::exists(f.dl(QStringLiteral("never.zip"))));
    EXPECT_EQ(f.model.downloads().items().size(), 2) << "the store dropped what moved";

    ASSERT_EQ(f.model.history().entries().size(), 1);
    const HistoryEntry entry = f.model.history().entries().first();
    EXPECT_EQ(entry.title, L("다운로드 폴더 정리"));
    EXPECT_EQ(entry.detail, L("%1$@개 항목", QStringLiteral("2")));
    ASSERT_EQ(entry.files.size(), 2);
    for (const TrashedFile& file : entry.files)
        EXPECT_EQ(LinuxTrash::originalPath(file.trashed), file.original);

    DownloadsView shown(f.model);
    shown.resize(1100, 800);
    shown.show();
    QCoro::waitFor(f.model.undo(entry.id));
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_EQ(FS::fileNumber(installer), installerInode);
    ASSERT_TRUE(test::spinUntil([&] { return f.idle() && f.model.downloads().items().size() == 4; }, 30000));
    EXPECT_EQ(chosenPaths(f.model.downloads()), (QStringList{installer, archive})) << "found and chosen again";
    EXPECT_EQ(shown.section(DLGroup::installer)->rows().size(), 2);
}

// A complete archive chosen together with its own extracted folder (old, so listed too): the
// folder moves, the archive is held back, since it would then be the only copy.
TEST(DownloadsEndToEnd, AnArchiveIsHeldBackWhenItsFolderGoesToo)
{
    DownloadsHome f;
    test::extracted(f.home, QStringLiteral("Downloads/proj.zip"), QStringLiteral("Downloads/proj"),
                    {ZipEntry::file(QStringLiteral("data.bin"), QByteArray(1'500'000, 'd'))});
    const QDateTime old = QDateTime::currentDateTime().addDays(-200);
    f.home.setTimes(QStringLiteral("Downloads/proj"), old, old);
    const QString archive = f.dl(QStringLiteral("proj.zip"));
    const QString folder = f.dl(QStringLiteral("proj"));

    DownloadsView view(f.model);
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return f.idle(); }, 30000));
    const QList<DownloadsRow*> old_ = view.section(DLGroup::old)->rows();
    ASSERT_EQ(old_.size(), 1);
    EXPECT_EQ(old_[0]->item().url, folder);
    EXPECT_EQ(chosenPaths(f.model.downloads()), QStringList{archive});
    old_[0]->selectBox()->click();
    view.cleanButton()->click();
    ASSERT_TRUE(f.model.request());
    const auto run = f.confirm();

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_EQ(run->phase().notMoved, 1);
    ASSERT_EQ(run->failures().size(), 1);
    EXPECT_EQ(run->failures()[0].name, QStringLiteral("proj.zip"));
    EXPECT_EQ(test::trashList(), QStringList{folder});
    EXPECT_TRUE(QFileInfo::exists(archive)) << "the archive is now the only copy";
    ASSERT_EQ(f.model.downloads().items().size(), 1);
    EXPECT_EQ(f.model.downloads().items()[0].url, archive);
}
