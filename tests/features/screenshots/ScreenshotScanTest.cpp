// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotScan.h"
#include "features/screenshots/DesktopCaptureNames.h"
#include "platform/Metadata.h"
#include "platform/ShellCaptureWords.h"

#include "support/FaultyDirReader.h"
#include "support/MoWriter.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <utility>

using namespace tidora;

namespace {

QStringList shotNames(const QList<Shot>& shots)
{
    QStringList out;
    for (const Shot& s : shots)
        out << s.url.section(QLatin1Char('/'), -2);
    return out;
}

// Metadata that flags chosen paths as captures and knows nothing else.
class FlaggingMetadata : public Metadata {
public:
    QHash<QString, bool> flags;
    std::optional<QDateTime> dateAdded(const QString&) const override { return std::nullopt; }
    std::optional<QDateTime> lastUsed(const QString&) const override { return std::nullopt; }
    QStringList whereFroms(const QString&) const override { return {}; }
    std::optional<QByteArray> quarantine(const QString&) const override { return std::nullopt; }
    std::optional<bool> isScreenCapture(const QString& path) const override
    {
        return flags.contains(path) ? std::optional<bool>(flags.value(path)) : std::nullopt;
    }
};

} // namespace

TEST(ScreenshotScan, PrefixesAreTheSixtySixInOrder)
{
    const QStringList& p = ScreenshotScan::namePrefixes();
    ASSERT_EQ(p.size(), 66);
    EXPECT_EQ(p[0], QStringLiteral("Screenshot"));
    EXPECT_EQ(p[35], QStringLiteral("स्क्रीनशॉट"));
    EXPECT_EQ(p[36], QStringLiteral("Screen Recording"));
    EXPECT_EQ(p[65], QStringLiteral("स्क्रीन रिकॉर्डिंग"));
    // The pairs differ only in the apostrophe: plain first, then U+2019.
    EXPECT_EQ(p[9], QStringLiteral("Capture d'écran"));
    EXPECT_EQ(p[10], QStringLiteral("Capture d\u2019écran"));
    EXPECT_EQ(p[42], QStringLiteral("Enregistrement de l'écran"));
    EXPECT_EQ(p[43], QStringLiteral("Enregistrement de l\u2019écran"));
}

TEST(ScreenshotScan, NameTest)
{
    const struct {
        QString name;
        bool capture;
    } cases[] = {
        {QStringLiteral("Screenshot 2024-05-01 at 10.00.00.png"), true},
        {QStringLiteral("screenshot 2024-05-01 at 10.00.00.png"), false}, // case-sensitive
        {QStringLiteral("My Screenshot.png"), false},                     // a prefix, not a substring
        {QStringLiteral("Capture d'écran 2024-05-01 à 10.00.00.png"), true},
        {QStringLiteral("Capture d\u2019écran 2024-05-01 à 10.00.00.png"), true},
        {QStringLiteral("Enregistrement de l\u2019écran 2024-05-01 à 10.00.00.mov"), true},
        {QStringLiteral("스크린샷 2024-05-01 오후 2.33.21.png"), true},
        {QStringLiteral("스크린샷 2024-05-01 오후 2.33.21.png").normalized(QString::NormalizationForm_D), true},
        {QStringLiteral("Capture d'écran 2024-05-01 à 10.00.00.png").normalized(QString::NormalizationForm_D), true},
        {QStringLiteral("화면 기록 2024-05-01 오후 2.33.21.mov"), true},
        {QStringLiteral("Screen Recording 2024-05-01 at 10.00.00.mov"), true},
        {QStringLiteral("Screen"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotScan::hasCaptureName(c.name), c.capture) << c.name.toStdString();

    for (const char* n : {"a.png", "a.JPG", "a.jpeg", "a.HEIC", "a.tiff", "a.Mov", "a.webm"})
        EXPECT_TRUE(ScreenshotScan::hasCaptureExtension(QString::fromLatin1(n))) << n;
    for (const char* n : {"a.gif", "a.tif", "png", "a.png.zip"})
        EXPECT_FALSE(ScreenshotScan::hasCaptureExtension(QString::fromLatin1(n))) << n;
}

// The Linux desktops' names count only whole: their words, the date and time they write, the counter
// of a taken name, the extension. The same words starting an everyday name are no capture.
TEST(ScreenshotScan, DesktopNamesNeedTheirDate)
{
    const struct {
        QString name;
        bool capture;
    } cases[] = {
        // GNOME Shell, English before and after 44, its counter for a taken name.
        {QStringLiteral("Screenshot from 2026-03-04 10-11-12.png"), true},
        {QStringLiteral("Screenshot From 2026-03-04 10-11-12-1.png"), true},
        {QStringLiteral("Screencast from 2026-03-04 10-11-12.webm"), true},
        {QStringLiteral("Screencast From 2026-03-04 10-11-12.mp4"), true},
        // Its translations, the date first or last as the language puts it.
        {QStringLiteral("Captura desde 2026-03-04 10-11-12.png"), true},
        {QStringLiteral("Video del 2026-03-04 10-11-12.webm"), true},
        {QStringLiteral("Bildschirmaufzeichnung vom 2026-03-04, 10-11-12.webm"), true},
        {QStringLiteral("Kuvakaappaus - 2026-03-04 10-11-12.png"), true},
        {QStringLiteral("צילום מסך מ־2026-03-04 10-11-12.png"), true},
        {QStringLiteral("2026-03-04 10-11-12 बाट स्क्रिनसट.png"), true},
        {QStringLiteral("截图 2026-03-04 10-11-12.png"), true},
        {QStringLiteral("录屏 2026-03-04 10-11-12.webm"), true},
        {QStringLiteral("Capture vidéo du 2026-03-04 10-11-12.webm").normalized(QString::NormalizationForm_D), true},
        // GNOME Screenshot: ":" in the time of its older releases, " - 2" for a taken name.
        {QStringLiteral("Schermafdruk van 2026-03-04 10:11:12.png"), true},
        {QStringLiteral("Schermafdruk van 2026-03-04 10-11-12 - 2.png"), true},
        {QStringLiteral("Skärmbild från 2026-03-04 10-11-12.jpg"), true},
        // Spectacle, never translated.
        {QStringLiteral("Screenshot_20260304_101112.png"), true},
        {QStringLiteral("Screencast_20260304_101112-2.webm"), true},
        // Everyday names that begin with the same words.
        {QStringLiteral("Video del matrimonio.mov"), false},
        {QStringLiteral("Captura desde el dron.jpg"), false},
        {QStringLiteral("Screencast tutorial.webm"), false},
        {QStringLiteral("Kuvakaappaus.png"), false},
        {QStringLiteral("Schermafdrukken.png"), false},
        // Near misses: no time, words after the date, another case, a short date, a bare date.
        {QStringLiteral("Captura desde 2026-03-04.jpg"), false},
        {QStringLiteral("Video del 2026-03-04 10-11-12 montaggio.mov"), false},
        {QStringLiteral("screencast_20260304_101112.webm"), false},
        {QStringLiteral("Screencast_2026034_101112.webm"), false},
        {QStringLiteral("2026-03-04 10-11-12.png"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotScan::hasCaptureName(c.name), c.capture) << c.name.toStdString();
}

// The shell's installed catalogues may name captures in words newer than the table: those count too,
// whole and dated as the table's do; a translation that dropped the date, or is the date alone, adds none.
TEST(ScreenshotScan, InstalledShellNamesCountToo)
{
    const QStringList shots{QStringLiteral("Schnappschuss vom %s"), QStringLiteral("Captură"), QStringLiteral("%s")};
    const QStringList casts{QStringLiteral("Bildschirmvideo vom %d um %t.webm"), QStringLiteral("Video %d.webm")};
    const DesktopCaptureNames::Matcher withCatalogue(shots, casts);
    const DesktopCaptureNames::Matcher table;
    const struct {
        const char* name;
        bool withCatalogue;
    } cases[] = {
        {"Schnappschuss vom 2026-03-04 10-11-12.png", true},
        {"Schnappschuss vom 2026-03-04 10-11-12-2.png", true},
        {"Bildschirmvideo vom 2026-03-04 um 10-11-12.webm", true},
        {"Bildschirmvideo vom 2026-03-04 um 10-11-12.mp4", true},
        {"Schnappschuss vom Urlaub.png", false},
        {"Captură.png", false},
        {"2026-03-04 10-11-12.png", false},
        {"Video 2026-03-04.webm", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(withCatalogue.matches(name), c.withCatalogue) << c.name;
        EXPECT_FALSE(table.matches(name)) << c.name << " by the table alone";
    }
}

namespace {

// The warnings printed while it lives.
class Warnings {
public:
    Warnings() { s_previous = qInstallMessageHandler(&Warnings::handle); }
    ~Warnings() { qInstallMessageHandler(s_previous); }
    static QStringList take() { return std::exchange(s_lines, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_lines << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

// A translation in an installed catalogue that could name no capture the shell writes (a placeholder
// the shell fills once written many times, text past any name's length) is passed over alone, with a
// warning that does not repeat it: the other languages' names, the table's and Spectacle's all still
// count.
TEST(ScreenshotScan, OneBadTranslationCostsOnlyItself)
{
    const auto times = [](const char* part, int count) {
        QString out;
        for (int i = 0; i < count; ++i)
            out += QString::fromLatin1(part);
        return out;
    };
    const QString date = QStringLiteral("2026-03-04 10-11-12");
    const struct {
        const char* what;
        QString shot;
        QString cast;
        QString filled; // a name the bad translation would take for a capture
    } cases[] = {
        {"a screenshot with 150 dates",
         QStringLiteral("Foto ") + times("%s ", 150),
         {},
         QStringLiteral("Foto ") + times("2026-03-04 10-11-12 ", 150) + QStringLiteral(".png")},
        {"a screenshot with two dates",
         QStringLiteral("Foto %s %s"),
         {},
         QStringLiteral("Foto ") + date + QLatin1Char(' ') + date + QStringLiteral(".png")},
        {"a screenshot past any name's length",
         QStringLiteral("Foto %s ") + QString(5000, QLatin1Char('w')),
         {},
         QStringLiteral("Foto ") + date + QLatin1Char(' ') + QString(5000, QLatin1Char('w')) + QStringLiteral(".png")},
        {"a recording with 150 dates and times",
         {},
         QStringLiteral("Video ") + times("%d %t ", 150) + QStringLiteral(".webm"),
         QStringLiteral("Video ") + times("2026-03-04 10-11-12 ", 150) + QStringLiteral(".webm")},
    };
    const QStringList stillCaptures{
        QStringLiteral("Schnappschuss vom 2026-03-04 10-11-12.png"),
        QStringLiteral("Bildschirmvideo vom 2026-03-04 um 10-11-12.webm"),
        QStringLiteral("Screenshot from 2026-03-04 10-11-12.png"),
        QStringLiteral("Captura de pantalla de 2026-03-04 10-11-12-2.png"),
        QStringLiteral("Screencast From 2026-03-04 10-11-12.webm"),
        QStringLiteral("Schermafdruk van 2026-03-04 10:11:12.png"),
        QStringLiteral("Screenshot_20260304_101112.png"),
    };
    for (const auto& c : cases) {
        test::TestHome home;
        home.file(QStringLiteral("usr/share/locale/de/LC_MESSAGES/gnome-shell.mo"),
                  test::moTexts({{QStringLiteral("Screenshot from %s"), QStringLiteral("Schnappschuss vom %s")},
                                 {QStringLiteral("Screencast from %d %t.webm"),
                                  QStringLiteral("Bildschirmvideo vom %d um %t.webm")}}));
        home.file(QStringLiteral("usr/share/locale/xx/LC_MESSAGES/gnome-shell.mo"),
                  test::moTexts({{QStringLiteral("Screenshot from %s"), c.shot},
                                 {QStringLiteral("Screencast from %d %t.webm"), c.cast}}));
        const Warnings warnings;
        const ShellCaptureWords words = ShellCaptureWords::read(home.path(QStringLiteral("usr/share/locale")));
        const DesktopCaptureNames::Matcher matcher(words.screenshotNames, words.screencastNames);
        for (const QString& name : stillCaptures)
            EXPECT_TRUE(matcher.matches(name)) << c.what << ": " << name.toStdString();
        EXPECT_FALSE(matcher.matches(c.filled)) << c.what;
        const QStringList printed = Warnings::take();
        EXPECT_EQ(printed.size(), 1) << c.what;
        for (const QString& line : printed)
            EXPECT_LT(line.size(), 200) << c.what << ": " << line.left(300).toStdString();
    }
}

// Very many languages' names, more than one expression may hold together, all still count, each
// asked alone, with the table's beside them.
TEST(ScreenshotScan, VeryManyInstalledNamesStillCount)
{
    QStringList shots;
    for (int i = 0; i < 2000; ++i)
        shots << QStringLiteral("Aufnahme %1 vom %s").arg(i);
    const Warnings warnings;
    const DesktopCaptureNames::Matcher matcher(shots, {});
    for (const char* name : {"Aufnahme 0 vom 2026-03-04 10-11-12.png", "Aufnahme 1999 vom 2026-03-04 10-11-12-2.png",
                             "Screenshot from 2026-03-04 10-11-12.png", "Screenshot_20260304_101112.png"})
        EXPECT_TRUE(matcher.matches(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(matcher.matches(QStringLiteral("Aufnahme 2000 vom 2026-03-04 10-11-12.png")));
    EXPECT_FALSE(matcher.matches(QStringLiteral("Aufnahme 7 vom Urlaub.png")));
    EXPECT_EQ(Warnings::take(), QStringList());
}

// The Mac's words count only as the start of the name it writes: the date and the time of the capture
// follow, in the words and clock of the language, with the counter of a second capture in the same second.
// The same words starting an everyday name are no capture, wherever the file lies.
TEST(ScreenshotScan, MacNamesNeedTheirDate)
{
    const struct {
        QString name;
        bool capture;
    } cases[] = {
        {QStringLiteral("Screenshot 2024-05-01 at 10.00.00.png"), true},
        {QStringLiteral("Screen Shot 2019-10-23 at 2.33.21 PM.png"), true},
        {QStringLiteral("Screenshot 2023-10-10 at 2.33.21\u202FPM.png"), true},
        {QStringLiteral("Screenshot 2024-05-01 at 10.00.00 (2).png"), true},
        {QStringLiteral("Screen Recording 2024-05-01 at 10.00.00.mov"), true},
        {QStringLiteral("Bildschirmfoto 2024-05-01 um 10.00.00.png"), true},
        {QStringLiteral("Capture d\u2019écran 2024-05-01 à 10.00.00.png").normalized(QString::NormalizationForm_D),
         true},
        {QStringLiteral("스크린샷 2024-05-01 오후 2.33.21.png"), true},
        {QStringLiteral("截屏2024-05-01 下午2.33.21.png"), true},
        {QStringLiteral("Captura de pantalla 2024-05-01 a las 2.33.21 p. m.png"), true},
        // Everyday names that begin with the same words, and near misses.
        {QStringLiteral("Screenshot of invoice.png"), false},
        {QStringLiteral("Screenshot of my receipt.png"), false},
        {QStringLiteral("Screenshot of the wedding.png"), false},
        {QStringLiteral("Screenshot.png"), false},
        {QStringLiteral("Screenshot 2024.png"), false},
        {QStringLiteral("Screenshot 2024-05-01.png"), false},
        {QStringLiteral("Screenshot 2024-05-01 wedding.png"), false},
        {QStringLiteral("Screenshot 2024-05-01 at 10.00.00 wedding photos.png"), false},
        {QStringLiteral("Schermata iniziale 2024-05-01 10.00.00.png"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotScan::hasCaptureName(c.name), c.capture) << c.name.toStdString();

    // In every folder looked in: the Desktop, Pictures itself and GNOME's capture folder.
    test::TestHome home;
    const char* const everyday[] = {"Desktop/Screenshot of invoice.png", "Pictures/Screenshot of my receipt.png",
                                    "Pictures/Screenshots/Screenshot of the wedding.png"};
    for (const char* rel : everyday)
        home.file(QString::fromUtf8(rel), 5000);
    const QString real = home.file(QStringLiteral("Pictures/Screenshots/Screenshot 2024-05-01 at 10.00.00.png"), 5000);
    QStringList found;
    for (const Shot& s : ScreenshotScan::scan(ScreenshotScan::folders(home.root())))
        found << s.url;
    EXPECT_EQ(found, QStringList{real});
}

TEST(ScreenshotScan, Location)
{
    test::TestHome home;
    const QString desktop = home.path(QStringLiteral("Desktop"));
    const QString rel = QStringLiteral("Library/Preferences/com.apple.screencapture.plist");
    EXPECT_EQ(ScreenshotScan::location(home.root()), desktop) << "no settings";
    EXPECT_EQ(ScreenshotScan::folders(home.root()), QStringList{desktop}) << "the Desktop once";

    const struct {
        const char* what;
        QVariant value;
        QString expected;
    } cases[] = {
        {"empty", QString(), desktop},
        {"tilde", QStringLiteral("~/Pictures/Captures/"), home.path(QStringLiteral("Pictures/Captures"))},
        {"absolute", QStringLiteral("/Volumes/Shots/./2024"), QStringLiteral("/Volumes/Shots/2024")},
        {"relative", QStringLiteral("Pictures"), desktop},
        {"no text", qint64(3), desktop},
        {"the Desktop spelled otherwise", QStringLiteral("~/Desktop/"), desktop},
    };
    for (const auto& c : cases) {
        home.plist(rel, {{QStringLiteral("location"), c.value}}, true);
        EXPECT_EQ(ScreenshotScan::location(home.root()), c.expected) << c.what;
    }
    home.file(rel, QByteArray("bplist00 broken"));
    EXPECT_EQ(ScreenshotScan::location(home.root()), desktop) << "a broken list";

    home.plist(rel, {{QStringLiteral("location"), QStringLiteral("~/Pictures/Captures")}});
    EXPECT_EQ(ScreenshotScan::folders(home.root()),
              (QStringList{home.path(QStringLiteral("Pictures/Captures")), desktop}));
}

// On a Linux desktop the captures are where Spectacle or GNOME put them; the Mac's setting, when
// there is one, still names the location.
TEST(ScreenshotScan, LinuxCaptureFolders)
{
    test::TestHome home;
    home.userDirs(test::TestHome::frenchDirs());
    const QString bureau = home.path(QStringLiteral("Bureau"));
    // Spectacle's older default, with or without its settings: the Pictures folder itself.
    const QString images = home.path(QStringLiteral("Images"));
    EXPECT_EQ(ScreenshotScan::location(home.root()), bureau);
    EXPECT_EQ(ScreenshotScan::folders(home.root()), (QStringList{bureau, images}));

    const QString gnome = home.dir(QStringLiteral("Images/Captures d’écran"));
    const QString casts = home.dir(QStringLiteral("Vidéos/Captures vidéo"));
    EXPECT_EQ(ScreenshotScan::location(home.root()), gnome);
    EXPECT_EQ(ScreenshotScan::folders(home.root()), (QStringList{gnome, bureau, casts, images}));

    const QString spectacle = home.dir(QStringLiteral("Images/Spectacle"));
    home.file(QStringLiteral(".config/spectaclerc"),
              QByteArray("[ImageSave]\nimageSaveLocation=file://") + spectacle.toUtf8() + "/\n");
    EXPECT_EQ(ScreenshotScan::location(home.root()), spectacle);
    EXPECT_EQ(ScreenshotScan::folders(home.root()), (QStringList{spectacle, bureau, gnome, casts, images}));

    home.plist(QStringLiteral("Library/Preferences/com.apple.screencapture.plist"),
               {{QStringLiteral("location"), QStringLiteral("~/Captures")}});
    EXPECT_EQ(ScreenshotScan::location(home.root()), home.path(QStringLiteral("Captures")));
}

// The top level of both folders, by flag or name; nothing else.
TEST(ScreenshotScan, FindsCapturesByFlagOrName)
{
    test::TestHome home;
    const QString captures = home.path(QStringLiteral("Pictures/Captures"));
    const QString desktop = home.path(QStringLiteral("Desktop"));
    const QDateTime base = QDateTime::currentDateTime().addDays(-30);
    auto shot = [&](const QString& rel, int minutes) {
        home.file(rel, 5000);
        home.setTimes(rel, base.addSecs(minutes * 60));
        return home.path(rel);
    };
    shot(QStringLiteral("Desktop/Screenshot 2024-05-01 at 10.10.00.png"), 10);
    shot(QStringLiteral("Desktop/screenshot 2024-05-01 at 10.11.00.png"), 11);
    const QString flagged = shot(QStringLiteral("Desktop/IMG_0001.HEIC"), 12);
    ::setxattr(QFile::encodeName(flagged).constData(), "user.com.apple.metadata:kMDItemIsScreenCapture", "1", 1, 0);
    const QString unflagged = shot(QStringLiteral("Desktop/Screenshot 2024-05-01 at 10.13.00.png"), 13);
    shot(QStringLiteral("Desktop/Inner/Screenshot 2024-05-01 at 10.14.00.png"), 14);
    shot(QStringLiteral("Desktop/.Screenshot 2024-05-01 at 10.15.00.png"), 15);
    shot(QStringLiteral("Desktop/Screenshot 2024-05-01 at 10.16.00.txt"), 16);
    shot(QStringLiteral("Desktop/Screen Recording 2024-05-01 at 10.20.00.mov"), 20);
    shot(QStringLiteral("Pictures/Captures/Screenshot 2024-05-01 at 10.20.00.png"), 20);
    shot(QStringLiteral("Pictures/Captures/Screenshot 2024-05-01 at 10.01.00.jpg"), 1);

    // The file system's metadata: only the flag written as an attribute counts.
    EXPECT_EQ(shotNames(ScreenshotScan::scan({captures, desktop})),
              (QStringList{"Captures/Screenshot 2024-05-01 at 10.20.00.png",
                           "Desktop/Screen Recording 2024-05-01 at 10.20.00.mov",
                           "Desktop/Screenshot 2024-05-01 at 10.13.00.png", "Desktop/IMG_0001.HEIC",
                           "Desktop/Screenshot 2024-05-01 at 10.10.00.png",
                           "Captures/Screenshot 2024-05-01 at 10.01.00.jpg"}))
        << "newest first; equal dates keep folder order";

    // A metadata flag set to false does not overrule the name; an unflagged odd name stays out.
    FlaggingMetadata metadata;
    metadata.flags.insert(unflagged, false);
    ScreenshotScan::Options options;
    options.metadata = &metadata;
    const QList<Shot> byName = ScreenshotScan::scan({desktop}, options);
    EXPECT_TRUE(shotNames(byName).contains(QStringLiteral("Desktop/Screenshot 2024-05-01 at 10.13.00.png")));
    EXPECT_FALSE(shotNames(byName).contains(QStringLiteral("Desktop/IMG_0001.HEIC")));

    const QList<Shot> all = ScreenshotScan::scan({desktop});
    for (const Shot& s : all) {
        EXPECT_FALSE(s.selected);
        EXPECT_GT(s.size, 0);
    }
    EXPECT_EQ(all.last().date, base.addSecs(10 * 60)) << "the modification time, earlier than the birth time";
}

// A Linux home: GNOME's folder, Spectacle's older default (Pictures itself) and the Desktop give their
// captures by name; everyday files beside them with the same first words stay out.
TEST(ScreenshotScan, LinuxHomeCapturesByTheirWholeNames)
{
    test::TestHome home;
    home.userDirs({{QStringLiteral("DESKTOP"), QStringLiteral("Escritorio")},
                   {QStringLiteral("PICTURES"), QStringLiteral("Imágenes")},
                   {QStringLiteral("VIDEOS"), QStringLiteral("Vídeos")}});
    const struct {
        const char* rel;
        bool capture;
    } files[] = {
        {"Imágenes/Capturas de pantalla/Captura desde 2026-03-04 10-11-12.png", true},
        {"Imágenes/Screenshot_20260304_101112.png", true},
        {"Imágenes/Captura desde el dron.jpg", false},
        {"Imágenes/Vacaciones.jpg", false},
        {"Vídeos/Grabaciones de la pantalla/Grabación de pantalla desde 2026-03-04 10-11-12.webm", true},
        {"Escritorio/Video del 2026-03-04 10-11-12.webm", true},
        {"Escritorio/Video del matrimonio.mov", false},
        {"Escritorio/Screencast tutorial.webm", false},
    };
    QStringList expected;
    for (const auto& f : files) {
        home.file(QString::fromUtf8(f.rel), 5000);
        if (f.capture)
            expected << home.path(QString::fromUtf8(f.rel));
    }
    QStringList found;
    for (const Shot& s : ScreenshotScan::scan(ScreenshotScan::folders(home.root())))
        found << s.url;
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

TEST(ScreenshotScan, AnUnlistableLocationAddsNothing)
{
    test::TestHome home;
    home.file(QStringLiteral("Pictures/Captures/Screenshot 2024-05-01 at 10.00.00.png"));
    home.file(QStringLiteral("Desktop/Screenshot 2024-05-01 at 11.00.00.png"));
    test::FaultyDirReader reader;
    reader.refuse(home.path(QStringLiteral("Pictures/Captures")), EACCES);
    ScreenshotScan::Options options;
    options.reader = &reader;
    EXPECT_EQ(shotNames(ScreenshotScan::scan(
                  {home.path(QStringLiteral("Pictures/Captures")), home.path(QStringLiteral("Desktop"))}, options)),
              QStringList{"Desktop/Screenshot 2024-05-01 at 11.00.00.png"});
    EXPECT_TRUE(ScreenshotScan::scan({home.path(QStringLiteral("Nowhere"))}).isEmpty());
}
