// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanCard.h"
#include "features/leftovers/OrphanRows.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/LinuxTrash.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "LeftoversFixture.h"
#include "support/EndToEnd.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

QStringList shapes(const QList<Orphan>& orphans, const QString& library)
{
    return test::summaries(orphans, library);
}

bool leftoversSettled(const AppModel& m)
{
    return m.orphans().scanned() && !m.orphans().isScanning();
}

} // namespace

// The road of one request: the tab finds two removed applications' leftovers, the user keeps the
// files of one and takes the data of the other instead, the request warns about that data, the run
// moves exactly those to the Trash and records them; the first orphan stays with its data only, and
// undo brings everything back into the tab, which lists it as first found.
TEST(LeftoversEndToEnd, TickRequestRunUndoAndRescan)
{
    test::EndToEndModel e;
    test::TestHome& home = e.home;
    AppModel& model = e.model;
    const QString lib = home.path(QStringLiteral("Library"));
    home.file(QStringLiteral("Library/Caches/com.gone.editor/cache.db"), 64 * 1024);
    home.file(QStringLiteral("Library/Saved Application State/com.gone.editor.savedState/windows.plist"), 8192);
    home.file(QStringLiteral("Library/Application Support/com.gone.editor/presets"), 32 * 1024);
    home.file(QStringLiteral("Library/Containers/net.gone.chat/Data/messages.db"), 48 * 1024);
    home.file(QStringLiteral("Library/Caches/net.gone.chat/media"), 16 * 1024);
    home.file(QStringLiteral("Library/Preferences/net.gone.chat.plist"), 4096);
    test::OrphanTools tools(home);
    qputenv("TIDORA_FAKE_LSREGISTER_OUT",
            QFile::encodeName(home.file(QStringLiteral("answers/dump.txt"),
                                        QByteArray("path: /Applications/X.app\nidentifier: com.x.app\n"))));
    const QStringList found{
        "com.gone.editor: files=[Caches/com.gone.editor, Saved Application State/com.gone.editor.savedState] "
        "kept=[Application Support/com.gone.editor] selected",
        "net.gone.chat: files=[Caches/net.gone.chat] kept=[Containers/net.gone.chat, "
        "Preferences/net.gone.chat.plist] selected"};

    {
        LeftoversView view(model);
        view.resize(1000, 800);
        view.show();
        ASSERT_TRUE(test::spinUntil([&] { return leftoversSettled(model); }, 20000));
        ASSERT_EQ(shapes(model.orphans().items(), lib), found);
        // The editor's files stay chosen; the chat application's files are unticked, its data ticked.
        auto* chatFiles = qobject_cast<OrphanFilesItem*>(view.filesCard()->rows()[1]);
        auto* chatData = qobject_cast<OrphanDataRow*>(view.dataCard()->rows()[1]);
        ASSERT_TRUE(chatFiles && chatData);
        chatFiles->selectBox()->click();
        chatData->selectBox()->click();
        view.cleanButton()->click();
    }
    ASSERT_TRUE(model.request());
    const CleanRequest request = *model.request();
    ASSERT_EQ(request.consequences.size(), 2);
    EXPECT_EQ(request.consequences[1].risk, Risk::check);
    EXPECT_EQ(request.message, L("%1$@개 앱이 남긴 파일 %2$@개를 휴지통으로 옮겨요.", "2", "4"));

    const auto run = test::runPendingRequest(model);
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    const QStringList moved{lib + "/Caches/com.gone.editor", lib + "/Containers/net.gone.chat",
                            lib + "/Preferences/net.gone.chat.plist",
                            lib + "/Saved Application State/com.gone.editor.savedState"};
    EXPECT_EQ(test::trashList(), moved);
    for (const QString& path : moved)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lib + "/Application Support/com.gone.editor/presets"));
    EXPECT_TRUE(QFileInfo::exists(lib + "/Caches/net.gone.chat/media"));

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("지운 앱 찌꺼기 정리"));
    EXPECT_EQ(entry.detail, QStringLiteral("Gone · Editor 및 Gone · Chat"));
    EXPECT_EQ(entry.symbol, QStringLiteral("app.dashed"));
    EXPECT_EQ(entry.files.size(), 4);

    // The editor stays with its data only; the chat application keeps its files.
    EXPECT_EQ(shapes(model.orphans().items(), lib),
              (QStringList{"com.gone.editor: files=[] kept=[Application Support/com.gone.editor] selected",
                           "net.gone.chat: files=[Caches/net.gone.chat] kept=[] data"}));

    // Undo while the tab is shown: it scans again and lists everything as first found.
    LeftoversView shown(model);
    shown.resize(1000, 800);
    shown.show();
    QCoro::waitFor(model.undo(entry.id));
    for (const QString& path : moved)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return leftoversSettled(model); }, 20000));
    EXPECT_EQ(shapes(model.orphans().items(), lib), found);
    EXPECT_EQ(shown.filesCard()->rows().size(), 2);
    EXPECT_EQ(shown.dataCard()->rows().size(), 2);
}
