// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotScan.h"

#include "core/FS.h"
#include "features/screenshots/DesktopCaptureNames.h"
#include "platform/CloudFolders.h"
#include "platform/CreationDate.h"
#include "platform/DirReader.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxPlaces.h"
#include "platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidora::ScreenshotScan {

namespace {

// Entries 10/11 and 43/44 differ only in the apostrophe (U+0027, then U+2019).
const char* const kPrefixes[] = {
    "Screenshot", "Screen Shot", "스크린샷", "스크린 샷", "スクリーンショット", "截屏", "螢幕快照", "螢幕截圖",
    "Captura de pantalla", "Capture d'écran", "Capture d\u2019écran", "Bildschirmfoto", "Captura de Tela",
    "Captura de tela", "Captura de ecrã", "Schermata", "Снимок экрана", "Schermafbeelding", "Zrzut ekranu",
    "Ekran Resmi", "Ekran görüntüsü", "Ảnh chụp màn hình", "ภาพหน้าจอ", "Cuplikan Layar", "Tangkapan Skrin",
    "Skärmavbild", "Skjermbilde", "Skærmbillede", "Näyttökuva", "Snímek obrazovky", "Snímka obrazovky", "Képernyőkép",
    "Captură de ecran", "Στιγμιότυπο οθόνης", "Знімок екрана", "स्क्रीनशॉट",
    // Screen recordings.
    "Screen Recording", "화면 기록", "画面収録", "屏幕录制", "螢幕錄製", "Grabación de pantalla",
    "Enregistrement de l'écran", "Enregistrement de l\u2019écran", "Bildschirmaufnahme", "Gravação de Tela",
    "Gravação de ecrã", "Registrazione schermo", "Запись экрана", "Schermopname", "Nagranie ekranu", "Ekran Kaydı",
    "Bản ghi màn hình", "การบันทึกหน้าจอ", "Rekaman Layar", "Rakaman Skrin", "Skärminspelning", "Skjermopptak",
    "Skærmoptagelse", "Näyttötallenne", "Záznam obrazovky", "Képernyőfelvétel", "Înregistrare ecran", "Εγγραφή οθόνης",
    "Запис екрана", "स्क्रीन रिकॉर्डिंग"};

// The Mac's whole name: its words, then the date and time of the capture as the language writes them
// ("Screenshot 2024-05-01 at 10.00.00", "스크린샷 2024-05-01 오후 2.33.21", "截屏2024-05-01 下午2.33.21"),
// perhaps a 12-hour clock's mark ("PM", "p. m."), perhaps the counter of a second capture in the same
// second, then the extension. The words alone begin everyday names too ("Screenshot of invoice.png").
const QRegularExpression& macCaptureNames()
{
    static const QRegularExpression re = [] {
        QStringList prefixes;
        for (const char* p : kPrefixes)
            prefixes << QRegularExpression::escape(QString::fromUtf8(p).normalized(QString::NormalizationForm_C));
        const QString date = QStringLiteral("\\d{4}-\\d{2}-\\d{2}");
        const QString time = QStringLiteral("\\d{1,2}[.:]\\d{2}[.:]\\d{2}");
        QRegularExpression compiled(QStringLiteral("^(?:") + prefixes.join(QLatin1Char('|')) + QStringLiteral(")\\s?") +
                                        date + QStringLiteral("\\D{1,16}?") + time +
                                        QStringLiteral("(?:\\s?\\p{L}{1,3}\\.?(?:\\s?\\p{L}{1,3}\\.?)?)?") +
                                        QStringLiteral("(?:\\s?\\(\\d+\\))?\\.[A-Za-z0-9]+$"),
                                    QRegularExpression::UseUnicodePropertiesOption);
        compiled.optimize();
        return compiled;
    }();
    return re;
}

// The names at the top of a folder, sorted so equal dates come out the same on every file system;
// none when it cannot be listed.
QList<QByteArray> listNames(const QString& folder, const DirReader& reader)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = reader.openDir(AT_FDCWD, path.constData(), std::string_view(path.constData(), size_t(path.size())));
    if (fd < 0)
        return {};
    QList<QByteArray> names;
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const long n = reader.readEntries(fd, buffer, sizeof buffer);
        if (n < 0) {
            names.clear();
            break;
        }
        if (n == 0)
            break;
        for (long off = 0; off < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + off);
            off += d->d_reclen;
            if (d->d_name[0] != '.')
                names << QByteArray(d->d_name);
        }
    }
    ::close(fd);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

const QStringList& namePrefixes()
{
    static const QStringList list = [] {
        QStringList out;
        for (const char* p : kPrefixes)
            out << QString::fromUtf8(p);
        return out;
    }();
    return list;
}

bool hasCaptureName(const QString& fileName)
{
    const QString name = fileName.normalized(QString::NormalizationForm_C);
    return macCaptureNames().match(name).hasMatch() || DesktopCaptureNames::matches(name);
}

bool hasCaptureExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // webm: the recordings GNOME and Spectacle make, as the Mac makes mov.
    static const QStringList kinds{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                   QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("mov"),
                                   QStringLiteral("webm")};
    return kinds.contains(fileName.mid(dot + 1).toLower());
}

namespace {

std::optional<QString> macLocation(const QString& home)
{
    const auto settings =
        Plist::readDict(home + QStringLiteral("/Library/Preferences/com.apple.screencapture.plist"), 1 << 20);
    if (!settings)
        return std::nullopt;
    QString text = Plist::text(*settings, QStringLiteral("location")).value_or(QString());
    if (text.isEmpty())
        return std::nullopt;
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = home + text.mid(1);
    // A relative text would be read against whatever folder Tidora runs in.
    if (!text.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(text);
}

} // namespace

QString location(const QString& home)
{
    return location(home, LinuxPlaces::read(home));
}

QString location(const QString& home, const LinuxPlaces& places)
{
    if (const auto mac = macLocation(home))
        return *mac;
    // A Linux desktop's own capture folder, where it keeps one.
    const QStringList desktopOwn = places.captureFolders();
    return desktopOwn.isEmpty() ? places.userDir(LinuxPlaces::UserDir::desktop) : desktopOwn.first();
}

QStringList folders(const QString& home)
{
    const LinuxPlaces places = LinuxPlaces::read(home);
    QStringList out{location(home, places), places.userDir(LinuxPlaces::UserDir::desktop)};
    out << places.captureFolders();
    // Spectacle's older default: the Pictures folder itself, configured or not.
    if (const QString pictures = places.userDir(LinuxPlaces::UserDir::pictures); QFileInfo(pictures).isDir())
        out << pictures;
    out.removeDuplicates();
    return out;
}

QList<Shot> scan(const QStringList& folders, const Options& options)
{
    const DirReader& reader = options.reader ? *options.reader : LinuxDirReader::instance();
    const Metadata& metadata = options.metadata ? *options.metadata : LinuxMetadata::instance();
    const CloudFolders cloud = CloudFolders::read();
    QList<Shot> shots;
    for (const QString& folder : folders) {
        if (FS::isCloud(folder, cloud))
            continue;
        for (const QByteArray& raw : listNames(folder, reader)) {
            const QString name = QFile::decodeName(raw);
            // A name that does not survive the round trip could never be moved by its path.
            if (QFile::encodeName(name) != raw || !hasCaptureExtension(name))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            // Judged where it really is: the Desktop may be a link into a synced folder.
            if (FS::liesInCloud(path, cloud))
                continue;
            if (metadata.isScreenCapture(path) != true && !hasCaptureName(name))
                continue;
            Shot shot;
            shot.url = path;
            shot.date = CreationDate::of(path).value_or(options.now);
            shot.size = FS::size(path);
            shots << shot;
        }
    }
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.date > b.date; });
    return shots;
}

} // namespace tidora::ScreenshotScan
