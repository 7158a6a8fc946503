// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the settings pane, the language sheet, the full-disk-access card and the access guide to
// PNG, in Korean and English, with motion switched off:
//   tidora-settings-screens OUT_DIR
#include "support/FakeUpdates.h"
#include "support/Render.h"
#include "support/ScreenLanguages.h"
#include "support/TestHome.h"

#include "core/Loc.h"
#include "core/Permissions.h"
#include "features/AppModel.h"
#include "features/language/LanguageSheet.h"
#include "features/settings/AccessCard.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/AccessStore.h"
#include "features/settings/SettingsView.h"
#include "features/settings/UpdateSource.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

using namespace tidora;

namespace {

QString g_out;

/// Puts `content` on a plain window-coloured backdrop, as panes and sheets sit (with `margin`
/// around it), and saves it.
void save(QWidget* content, const QString& name, QSize size = {}, int margin = 0)
{
    QWidget host;
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    if (size.isValid())
        host.resize(size);
    else
        host.adjustSize();
    host.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString path = g_out + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!test::renderToPng(&host, path))
        QTextStream(stderr) << "could not write " << path << "\n";
    else
        QTextStream(stdout) << path << "\n";
}

/// A sample home whose Mail folder exists but cannot be listed. Running as root reads it anyway,
/// so the probe judges by the folder's mode, as an ordinary user's listing would.
void refuseMail(test::TestHome& home, AppModel& model)
{
    home.file(QStringLiteral("Library/Mail/V10/MailData/Envelope Index"), 64 << 10);
    home.unreadableDir(QStringLiteral("Library/Mail"));
    const QString root = home.root();
    model.access().setProbe([root] {
        return Permissions::hasFullDiskAccess(
            root, [](const QString& path) { return bool(QFile::permissions(path) & QFileDevice::ReadOwner); });
    });
    model.access().refresh();
}

void renderLanguage(AppLanguage language, const QString& suffix, bool large)
{
    test::TestHome home;
    test::useLanguage(language, large);
    AppModel model;
    test::FakeUpdates updates;
    updates.last = QDateTime(QDate(2026, 3, 2), QTime(9, 41));
    refuseMail(home, model);

    save(new SettingsView(model, Loc::shared(), &updates), QStringLiteral("settings-") + suffix, QSize(980, 1180));

    save(new AccessCard(model), QStringLiteral("access-card-") + suffix, QSize(900, 0), 28);
    {
        auto* guide = new AccessGuide(model);
        guide->clock()->stop();
        save(guide, QStringLiteral("guide-steps-") + suffix);
    }
    {
        auto* guide = new AccessGuide(model);
        guide->clock()->stop();
        guide->setReveal([](const QString&) {});
        guide->openSettings();
        for (int i = 0; i < 30; ++i)
            guide->tick();
        save(guide, QStringLiteral("guide-waiting-") + suffix);
    }

    {
        auto* sheet = new LanguageSheet(Loc::shared());
        save(sheet, QStringLiteral("language-sheet-") + suffix);
    }
    {
        auto* sheet = new LanguageSheet(Loc::shared());
        sheet->setQuery(QStringLiteral("port"));
        save(sheet, QStringLiteral("language-sheet-query-") + suffix);
    }
    {
        auto* sheet = new LanguageSheet(Loc::shared());
        sheet->setQuery(QStringLiteral("klingon"));
        save(sheet, QStringLiteral("language-sheet-none-") + suffix);
    }

    // Access granted: the settings row and the guide's confirmation.
    model.access().setProbe([] { return true; });
    model.access().refresh();
    save(new SettingsView(model, Loc::shared(), &updates), QStringLiteral("settings-granted-") + suffix,
         QSize(980, 1180));
    // Installed from a package: the system brings new versions.
    updates.bySystem = true;
    save(new SettingsView(model, Loc::shared(), &updates), QStringLiteral("settings-package-") + suffix,
         QSize(980, 1180));
    updates.bySystem = false;
    auto* guide = new AccessGuide(model);
    guide->clock()->stop();
    guide->tick();
    save(guide, QStringLiteral("guide-done-") + suffix);
    Loc::shared().setLanguage(AppLanguage::system);
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto out = test::outputFolder(argc, argv, "tidora-settings-screens OUT_DIR");
    if (!out)
        return 2;
    g_out = *out;
    QDir().mkpath(g_out);
    // Every setting lives in throw-away homes, never in the user's own.
    test::TestHome outer;
    for (const test::ScreenVariant& v : test::screenVariants())
        renderLanguage(v.language, v.folder, v.largeText);
    return 0;
}
