// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the confirmation sheet in each of its phases to PNG, driven by real clean-up runs on a
// throw-away home, in Korean, English and English with the larger text:
//   tidora-sheet-shots OUT_DIR
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/ScriptedTrash.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmSheet.h"

#include <QApplication>
#include <QCoroTimer>
#include <QDir>
#include <QTextStream>
#include <cerrno>

using namespace tidora;

namespace {

int g_failures = 0;

QCoro::Task<> hold(std::chrono::milliseconds)
{
    // Keeps a finished run on its result so the picture can be taken before it closes the sheet.
    co_await QCoro::sleepFor(std::chrono::hours(1));
}

QCoro::Task<std::optional<QString>> refuse()
{
    co_return L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", QStringLiteral("Final Cut Pro"));
}

struct Shots {
    QString dir;
    bool english;
    test::TestHome& home;
    AppModel& model;
    int serial = 0;

    QString text(const char* ko, const char* en) const { return QString::fromUtf8(english ? en : ko); }

    CleanTarget target(const QString& rel, qint64 size = 4096)
    {
        CleanTarget t;
        t.url = home.file(rel, size);
        t.size = size;
        return t;
    }
    QList<CleanTarget> caches(int count)
    {
        QList<CleanTarget> list;
        for (int i = 0; i < count; ++i)
            list << target(QStringLiteral("Library/Caches/com.example.shot%1.%2/blob").arg(serial).arg(i));
        ++serial;
        return list;
    }

    CleanRequest request(QList<CleanTarget> targets)
    {
        CleanRequest r;
        r.title = text("캐시 12개를 정리할까요?", "Clean 12 caches?");
        r.message = text("1.4 GB를 휴지통으로 옮겨요. 앱이 필요할 때 다시 만드는 파일이에요.",
                         "1.4 GB goes to the Trash. Apps make these files again when they need them.");
        r.symbol = QStringLiteral("shippingbox");
        r.confirmLabel = L("휴지통으로 이동");
        r.historySymbol = QStringLiteral("shippingbox");
        r.historyTitle = r.title;
        r.targets = std::move(targets);
        const auto consequence = [](Risk risk, const QString& t) {
            Consequence c;
            c.risk = risk;
            c.text = t;
            return c;
        };
        r.consequences = {
            consequence(Risk::safe, text("다시 만들어지는 파일이에요.", "These files are made again.")),
            consequence(Risk::danger, text("Xcode의 보관된 빌드가 지워져요. 오래된 버전을 다시 내보낼 수 없어요.",
                                           "Archived Xcode builds go. Old versions can no longer be exported.")),
            consequence(Risk::check,
                        text("Slack에 다시 로그인해야 할 수 있어요.", "You may need to sign in to Slack again.")),
            consequence(Risk::check, text("첫 실행이 조금 느려질 수 있어요.", "The first launch may be slower.")),
            consequence(Risk::check, text("네 번째 경고는 보이지 않아요.", "A fourth warning is not shown.")),
        };
        return r;
    }

    std::shared_ptr<CleanRun> run(CleanRequest r, const Trash* trash)
    {
        CleanRun::Environment env;
        env.trash = trash;
        env.wait = hold;
        return std::make_shared<CleanRun>(std::move(r), &model, env);
    }

    void shoot(ConfirmSheet& sheet, const QString& name)
    {
        sheet.show();
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!test::renderToPng(&sheet, path)) {
            QTextStream(stderr) << "could not write " << path << "\n";
            ++g_failures;
        }
    }

    bool settle(const std::function<bool()>& done, const QString& name)
    {
        if (test::spinUntil(done, 10000))
            return true;
        QTextStream(stderr) << name << ": the run did not get there\n";
        ++g_failures;
        return false;
    }

    void all()
    {
        QDir().mkpath(dir);
        test::ScriptedTrash trash;

        ConfirmSheet confirm(run(request(caches(3)), &trash), &model);
        shoot(confirm, QStringLiteral("1-confirm"));

        trash.holdAfter(4);
        ConfirmSheet working(run(request(caches(10)), &trash), &model);
        working.run().confirm();
        if (settle([&] { return working.run().progress() >= 0.4; }, QStringLiteral("working")))
            shoot(working, QStringLiteral("2-working"));
        trash.release();

        ConfirmSheet done(run(request(caches(4)), &trash), &model);
        done.run().confirm();
        if (settle([&] { return done.run().phase().kind == CleanRun::Phase::Kind::done; }, QStringLiteral("done")))
            shoot(done, QStringLiteral("3-done"));

        // Three kept by the guard, then two refused moves (the first with a name too long for its row).
        QList<CleanTarget> mixed = caches(1);
        mixed << target(QStringLiteral("Library/Caches/a-very-long-folder-name-that-will-not-fit-on-one-line-"
                                       "of-the-failure-list-at-all.noindex"));
        mixed << target(QStringLiteral("Library/Caches/com.example.locked"));
        trash.refuse.insert(mixed[1].url, EACCES);
        trash.refuse.insert(mixed[2].url, EACCES);
        for (const char* rel : {".ssh/id_ed25519", ".zshrc", ".gnupg/pubring.kbx"})
            mixed << target(QString::fromUtf8(rel));
        ConfirmSheet partial(run(request(mixed), &trash), &model);
        partial.run().confirm();
        if (settle([&] { return partial.run().phase().kind == CleanRun::Phase::Kind::done; },
                   QStringLiteral("partial")))
            shoot(partial, QStringLiteral("4-done-partial"));

        ConfirmSheet none(run(request({target(QStringLiteral(".ssh/config"))}), &trash), &model);
        none.run().confirm();
        if (settle([&] { return none.run().phase().kind == CleanRun::Phase::Kind::done; }, QStringLiteral("none")))
            shoot(none, QStringLiteral("5-done-none"));

        CleanRequest refused = request(caches(1));
        refused.preflight = refuse;
        ConfirmSheet failed(run(refused, &trash), &model);
        failed.run().confirm();
        if (settle([&] { return failed.run().phase().kind == CleanRun::Phase::Kind::failed; },
                   QStringLiteral("failed")))
            shoot(failed, QStringLiteral("6-failed"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto folder = test::outputFolder(argc, argv, "tidora-sheet-shots OUT_DIR");
    if (!folder)
        return 2;
    const QString out = *folder;
    for (const test::ScreenVariant& v : test::screenVariants()) {
        // Every picture is taken on a throw-away home; nothing of the user's is read or moved.
        test::TestHome home;
        test::useLargeText(v.largeText);
        test::useTables(v.code());
        AppModel model;
        Shots shots{out + QLatin1Char('/') + v.folder, v.language == AppLanguage::en, home, model};
        shots.all();
    }
    test::useTables(QStringLiteral("ko"));
    QTextStream(stdout) << "sheets written to " << out << (g_failures ? " with failures\n" : "\n");
    return g_failures ? 1 : 0;
}
