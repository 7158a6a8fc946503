// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the snapshot thinning sheet in each of its phases to PNG, driven by real runs against the
// stand-in tmutil on a throw-away home, in Korean, English and English with the larger text:
//   tidora-snapshot-shots OUT_DIR
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include "features/AppModel.h"
#include "features/extras/ExtraStore.h"
#include "features/extras/SnapshotSheet.h"
#include "ui/GradientButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace tidora;

namespace {

int g_failures = 0;

void shoot(SnapshotSheet& sheet, const QString& path)
{
    sheet.show();
    if (!test::renderToPng(&sheet, path)) {
        QTextStream(stderr) << "could not write " << path << "\n";
        ++g_failures;
    }
}

bool settle(SnapshotSheet& sheet, SnapshotSheet::Phase phase, const char* name)
{
    if (test::spinUntil([&] { return sheet.phase() == phase; }, 30000))
        return true;
    QTextStream(stderr) << name << ": the sheet did not get there\n";
    ++g_failures;
    return false;
}

void all(const QString& dir, test::TestHome& home, AppModel& model)
{
    QDir().mkpath(dir);
    const QString dates = home.file(QStringLiteral(".tmutil/dates"),
                                    QByteArray("2025-06-01-101500\n2025-06-02-111502\n2025-06-03-121504\n"));
    const QString release = home.path(QStringLiteral(".tmutil/go"));
    qputenv("TIDORA_FAKE_TMUTIL_DATES", QFile::encodeName(dates));
    qputenv("TIDORA_FAKE_TMUTIL_HOLD", QFile::encodeName(release));
    model.extras().setSnapshots(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});

    SnapshotSheet confirm(model);
    shoot(confirm, dir + QStringLiteral("/1-confirm.png"));

    SnapshotSheet working(model);
    working.show();
    working.thinButton()->click();
    if (settle(working, SnapshotSheet::Phase::working, "working"))
        shoot(working, dir + QStringLiteral("/2-working.png"));
    home.file(QStringLiteral(".tmutil/go"), QByteArray());
    if (settle(working, SnapshotSheet::Phase::done, "done"))
        shoot(working, dir + QStringLiteral("/3-done.png"));

    qputenv("TIDORA_FAKE_TMUTIL_THIN_EXIT", "1");
    SnapshotSheet failed(model);
    failed.show();
    failed.thinButton()->click();
    if (settle(failed, SnapshotSheet::Phase::failed, "failed"))
        shoot(failed, dir + QStringLiteral("/4-failed.png"));
    for (const char* name : {"TIDORA_FAKE_TMUTIL_DATES", "TIDORA_FAKE_TMUTIL_HOLD", "TIDORA_FAKE_TMUTIL_THIN_EXIT"})
        qunsetenv(name);
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto folder = test::outputFolder(argc, argv, "tidora-snapshot-shots OUT_DIR");
    if (!folder)
        return 2;
    const QString out = *folder;
    const test::FakeTools tools;
    for (const test::ScreenVariant& v : test::screenVariants()) {
        // Every picture is taken on a throw-away home; nothing of the user's is read or run.
        test::TestHome home;
        test::useLargeText(v.largeText);
        test::useTables(v.code());
        AppModel model;
        all(out + QLatin1Char('/') + v.folder, home, model);
    }
    test::useTables(QStringLiteral("ko"));
    QTextStream(stdout) << "snapshot sheets written to " << out << (g_failures ? " with failures\n" : "\n");
    return g_failures ? 1 : 0;
}
