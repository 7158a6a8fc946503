// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <sys/xattr.h>

// Screenshots for the screenshots pane: real PNG and JPEG pictures of made-up windows in the capture
// folder the settings name (~/Pictures/Captures), in GNOME's Pictures/Screenshots and on the Desktop,
// a short real screen recording, a capture flagged by its metadata but named otherwise, a decomposed
// Korean name, and a lower-case decoy that is no capture. Dates run from today back several months.
using tidora::test::TestHome;

namespace {

struct Capture {
    const char* folder;
    const char* prefix;
    const char* ext;
    int daysAgo;
    int hue;
};

const Capture kCaptures[] = {
    {"Pictures/Captures", "Screenshot", "png", 0, 215},
    {"Pictures/Captures", "Screenshot", "png", 0, 150},
    {"Pictures/Captures", "Screenshot", "jpg", 1, 20},
    {"Pictures/Captures", "Screenshot", "png", 3, 265},
    {"Pictures/Captures", "Screenshot", "png", 4, 190},
    {"Pictures/Captures", "Screenshot", "jpg", 11, 35},
    {"Pictures/Captures", "Screenshot", "png", 14, 330},
    {"Pictures/Captures", "Screenshot", "png", 25, 110},
    {"Pictures/Captures", "Screenshot", "jpg", 43, 0},
    {"Pictures/Captures", "Screenshot", "png", 60, 240},
    {"Pictures/Captures", "Screenshot", "png", 98, 180},
    {"Pictures/Captures", "Screenshot", "jpg", 110, 50},
    {"Desktop", "스크린샷", "png", 2, 290},
    {"Desktop", "Screen Shot", "png", 16, 200},
};

QDateTime takenAt(int daysAgo, int hue)
{
    return QDateTime::currentDateTime().addDays(-daysAgo).addSecs(-hue * 17);
}

// Named the way the system names captures, after the time they were taken.
QString nameFor(const char* prefix, const QDateTime& when, const char* ext)
{
    return QStringLiteral("%1 %2 at %3.%4")
        .arg(QString::fromUtf8(prefix), when.toString(QStringLiteral("yyyy-MM-dd")),
             when.toString(QStringLiteral("HH.mm.ss")), QString::fromLatin1(ext));
}

// A window on a desktop: enough of a picture that the tiles look like screenshots.
QImage window(int hue, const QString& caption)
{
    QImage image(1440, 900, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient desk(0, 0, 1440, 900);
    desk.setColorAt(0, QColor::fromHsv(hue, 120, 235));
    desk.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 160, 160));
    p.fillRect(image.rect(), desk);
    const QRectF frame(160, 110, 1120, 680);
    QPainterPath shape;
    shape.addRoundedRect(frame, 18, 18);
    p.fillPath(shape.translated(0, 12), QColor(0, 0, 0, 50));
    p.fillPath(shape, QColor(250, 250, 252));
    p.fillRect(QRectF(frame.left(), frame.top() + 18, 260, frame.height() - 36), QColor(238, 239, 243));
    const QColor lights[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(frame.left() + 28 + i * 24, frame.top() + 26), 7, 7);
    }
    p.setBrush(QColor::fromHsv(hue, 170, 230));
    p.drawRoundedRect(QRectF(frame.left() + 300, frame.top() + 70, 500, 210), 14, 14);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor(200, 203, 212));
        p.drawRoundedRect(QRectF(frame.left() + 300, frame.top() + 320 + i * 34, 420 + (i * 97) % 330, 14), 7, 7);
        p.drawRoundedRect(QRectF(frame.left() + 30, frame.top() + 70 + i * 40, 160 - (i * 23) % 70, 14), 7, 7);
    }
    QFont font;
    font.setPixelSize(46);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(frame.left() + 330, frame.top() + 70, 460, 210), Qt::AlignCenter, caption);
    return image;
}

void picture(TestHome& h, const QString& rel, int hue, int daysAgo, const QString& caption)
{
    const QString path = h.path(rel);
    QDir().mkpath(QFileInfo(path).path());
    window(hue, caption).save(path, nullptr, 88);
    const QDateTime when = takenAt(daysAgo, hue);
    h.setTimes(rel, when, when);
}

} // namespace

static tidora::demo::Register screenshotsPart("screenshots", [](TestHome& h) {
    // Names carry the day they were made: a home built over an older one drops the old captures.
    QDir(h.path(QStringLiteral("Pictures/Captures"))).removeRecursively();
    const QDir desktop(h.path(QStringLiteral("Desktop")));
    for (const QString& name : desktop.entryList(QDir::Files))
        if (name.normalized(QString::NormalizationForm_C).startsWith(QStringLiteral("스크린샷")) ||
            name.startsWith(QLatin1String("Screen Shot")) || name.startsWith(QLatin1String("Screenshot")))
            QFile::remove(desktop.filePath(name));
    h.plist(QStringLiteral("Library/Preferences/com.apple.screencapture.plist"),
            {{QStringLiteral("location"), QStringLiteral("~/Pictures/Captures")},
             {QStringLiteral("type"), QStringLiteral("png")}});
    int n = 0;
    for (const Capture& c : kCaptures) {
        const QString rel =
            QString::fromUtf8(c.folder) + QLatin1Char('/') + nameFor(c.prefix, takenAt(c.daysAgo, c.hue), c.ext);
        picture(h, rel, c.hue, c.daysAgo, QStringLiteral("Tidora %1").arg(++n));
    }

    // Named by a person, flagged as a capture by the system.
    const QString flagged = QStringLiteral("Desktop/login bug.png");
    picture(h, flagged, 5, 6, QStringLiteral("login bug"));
    ::setxattr(QFile::encodeName(h.path(flagged)).constData(), "user.com.apple.metadata:kMDItemIsScreenCapture", "1", 1,
               0);
    // The same prefix, decomposed, as a copy from another system may spell it.
    const QString decomposed = nameFor("스크린샷", takenAt(7, 75), "png").normalized(QString::NormalizationForm_D);
    picture(h, QStringLiteral("Desktop/") + decomposed, 75, 7, QStringLiteral("NFD"));
    // Lower case: not how the system names captures, so it stays out.
    picture(h, QStringLiteral("Desktop/screenshot-ideas.png"), 140, 5, QStringLiteral("decoy"));

    // GNOME's captures in Pictures/Screenshots, named as it names them.
    QDir(h.path(QStringLiteral("Pictures/Screenshots"))).removeRecursively();
    for (const auto& [daysAgo, hue] : {std::pair{0, 120}, std::pair{5, 300}, std::pair{33, 60}}) {
        const QDateTime when = takenAt(daysAgo, hue);
        const QString rel = QStringLiteral("Pictures/Screenshots/Screenshot from %1.png")
                                .arg(when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
        picture(h, rel, hue, daysAgo, QStringLiteral("GNOME %1").arg(daysAgo));
    }

    const QDateTime recorded = takenAt(1, 90);
    const QString movie = QStringLiteral("Pictures/Captures/") + nameFor("Screen Recording", recorded, "mov");
    QFile::remove(h.path(movie));
    QFile::copy(QStringLiteral(TIDORA_SOURCE_DIR "/tests/demo/media/screen-recording.mov"), h.path(movie));
    h.setTimes(movie, recorded, recorded);
});
