// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxPlaces.h"

#include "platform/AppImages.h"
#include "platform/FileIo.h"
#include "platform/ShellCaptureWords.h"
#include "platform/XdgUserDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora {

namespace {

// The keys of user-dirs.dirs and the folder each stands for when the file names none, in UserDir
// order. Videos falls back to the Mac's Movies, so a home laid out as on a Mac keeps working.
struct UserDirName {
    const char* key;
    const char* fallback;
};
constexpr std::array<UserDirName, 6> kUserDirs{{{"DESKTOP", "Desktop"},
                                                {"DOCUMENTS", "Documents"},
                                                {"DOWNLOAD", "Downloads"},
                                                {"MUSIC", "Music"},
                                                {"PICTURES", "Pictures"},
                                                {"VIDEOS", "Movies"}}};

// GNOME saves captures to Pictures/Screenshots and Videos/Screencasts under the names its
// translations give those folders.
const char* const kScreenshotFolders[] = {"Screenshots",
                                          "Bildschirmfotos",
                                          "Capturas d'ecran",
                                          "Capturas de ecrã",
                                          "Capturas de pantalla",
                                          "Capturas de schermo",
                                          "Capturas de tela",
                                          "Captures de pantalla",
                                          "Captures d’écran",
                                          "Chụp màn hình",
                                          "Cuplikan Layar",
                                          "Ekran Görüntüleri",
                                          "Ekrano nuotraukos",
                                          "Ekrānattēli",
                                          "Kuvakaappaukset",
                                          "Képernyőképek",
                                          "Pantaila-argazkiak",
                                          "Schermafdrukken",
                                          "Schermate",
                                          "Skjámyndir",
                                          "Skärmbilder",
                                          "Skærmbilleder",
                                          "Slike zaslona",
                                          "Snímky obrazovky",
                                          "Videadis",
                                          "Zaslonske slike",
                                          "Zrzuty ekranu",
                                          "Στιγμιότυπα οθόνης",
                                          "Здымкі экрана",
                                          "Знімки екрана",
                                          "Скриншоттар",
                                          "Снимки на екрана",
                                          "Снимки экрана",
                                          "Снимци екрана",
                                          "צילומי מסך",
                                          "نماگرفت‌ها",
                                          "स्क्रिनसट",
                                          "ਸਕਰੀਨਸ਼ਾਟ",
                                          "จับภาพหน้าจอ",
                                          "ეკრანის ანაბეჭდები",
                                          "スクリーンショット",
                                          "截图",
                                          "螢幕快照",
                                          "스크린샷"};
const char* const kScreencastFolders[] = {"Screencasts",
                                          "Bildschirmaufzeichnungen",
                                          "Capturas vidèo",
                                          "Captures vidéo",
                                          "Ekran Kaydı",
                                          "Ekrano įrašai",
                                          "Ekrānieraksti",
                                          "Enregistraments de pantalla",
                                          "Filmâts di schermi",
                                          "Grabaciones de la pantalla",
                                          "Gravações de ecrã",
                                          "Gravações de tela",
                                          "Képernyőfelvételek",
                                          "Nagrania ekranu",
                                          "Näyttötallennevideot",
                                          "Pantaila-bideoak",
                                          "Quay phim màn hình",
                                          "Schermopnamen",
                                          "Screencast",
                                          "Skjámyndskeið",
                                          "Skärminspelningar",
                                          "Skærmoptagelser",
                                          "Snimanje zaslona",
                                          "Video",
                                          "Zaslonski posnetek",
                                          "Záznamy obrazovky",
                                          "Βίντεο οθόνης",
                                          "Видео снимци",
                                          "Записи на екрана",
                                          "Записи экрана",
                                          "Запісы экрана",
                                          "Скринкасттар",
                                          "Трансляції з екрана",
                                          "הקלטות מסך",
                                          "ضبط‌های صفحه",
                                          "स्क्रिनकास्ट",
                                          "ਸਕਰੀਨਕਾਸਟ",
                                          "ეკრანის ვიდეოჩანაწერი",
                                          "スクリーンキャスト",
                                          "录屏",
                                          "螢幕錄影",
                                          "스크린캐스트"};

// Folders of the home and of its XDG folders named after the product whose data they hold, where the
// name alone does not say it plainly.
struct ProductFolder {
    const char* folder;
    const char* name;
};
const ProductFolder kProductFolders[] = {
    {".steam", "Steam"},
    {".ollama", "Ollama"},
    {".lmstudio", "LM Studio"},
    {".mozilla", "Firefox"},
    {".thunderbird", "Thunderbird"},
    {".android", "Android Studio"},
    {".gradle", "Gradle"},
    {".m2", "Maven"},
    {".npm", "npm"},
    {".cargo", "Cargo"},
    {".rustup", "Rust"},
    {".docker", "Docker"},
    {".minecraft", "Minecraft"},
    {".vscode", "Visual Studio Code"},
    {".zoom", "Zoom"},
    {".wine", "Wine"},
    {".conda", "Conda"},
    {".var", "Flatpak"},
    {"huggingface", "Hugging Face"},
};

// Developer catalogue rows by their Mac display path: the folder under a base folder that the same
// tool uses on Linux.
enum class Base { cache, data };
struct DevFolder {
    const char* macPath;
    Base base;
    const char* sub;
};
const DevFolder kDevFolders[] = {
    {"~/Library/Caches/Homebrew", Base::cache, "Homebrew"},
    {"~/Library/Caches/Yarn", Base::cache, "yarn"},
    {"~/Library/Caches/pip", Base::cache, "pip"},
    {"~/go/pkg/mod/cache", Base::cache, "go-build"},
    {"~/Library/Containers/com.docker.docker/Data", Base::data, "docker"},
};

bool isDir(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool under(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

QStringList partsBelow(const QString& path, const QString& folder)
{
    return path.mid(folder.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString baseFolder(const QString& given, const QString& home, const char* fallback)
{
    // The XDG rules ignore a relative value.
    if (QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(fallback));
}

// A save location as Spectacle writes it: a file URL, or a path with $HOME or "~" in front.
std::optional<QString> spectaclePath(QString value, const QString& home)
{
    value = value.trimmed();
    if (value.startsWith(QLatin1String("file:")))
        value = QUrl(value).toLocalFile();
    else if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
        value = home + value.mid(5);
    else if (value == QLatin1String("~") || value.startsWith(QLatin1String("~/")))
        value = home + value.mid(1);
    if (!value.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(value);
}

// The save folders of a spectaclerc, pictures first: the folder of newer releases, the older
// single one, then the recordings' folder. KDE files mark some keys with a "[$e]" flag after the name.
struct SpectacleFolders {
    QStringList images;
    QStringList videos;
};

SpectacleFolders parseSpectacle(const QByteArray& text, const QString& home)
{
    QHash<QByteArray, QString> found;
    QByteArray group;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || line.startsWith('#'))
            continue;
        QByteArray key = line.left(eq).trimmed();
        if (const qsizetype flag = key.indexOf('['); flag > 0)
            key.truncate(flag);
        if (const auto path = spectaclePath(QString::fromUtf8(line.mid(eq + 1)), home))
            found.insert(group + '/' + key, *path);
    }
    SpectacleFolders folders;
    for (const char* key : {"ImageSave/imageSaveLocation", "Save/defaultSaveLocation"})
        if (found.contains(key) && !folders.images.contains(found.value(key)))
            folders.images << found.value(key);
    if (found.contains("VideoSave/videoSaveLocation"))
        folders.videos << found.value("VideoSave/videoSaveLocation");
    return folders;
}

} // namespace

LinuxPlaces LinuxPlaces::read(const QString& home)
{
    const QString h = QDir::cleanPath(home);
    Sources s;
    s.cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    s.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    s.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    s.stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    s.userDirs = XdgUserDirs::readText(h);
    const QString config = baseFolder(s.configHome, h, ".config");
    // A few kilobytes; anything far larger is not this file.
    if (const auto text = FileIo::readRegular(QFile::encodeName(config + QStringLiteral("/spectaclerc")), 256 * 1024)) {
        s.spectacle = *text;
        s.hasSpectacle = true;
    }
    s.user = currentUser();
    s.systemRoot = QStringLiteral("/");
    return from(h, s);
}

LinuxPlaces LinuxPlaces::from(const QString& home, const Sources& s)
{
    LinuxPlaces p;
    p.m_home = QDir::cleanPath(home);
    p.m_cacheHome = baseFolder(s.cacheHome, p.m_home, ".cache");
    p.m_configHome = baseFolder(s.configHome, p.m_home, ".config");
    p.m_dataHome = baseFolder(s.dataHome, p.m_home, ".local/share");
    p.m_stateHome = baseFolder(s.stateHome, p.m_home, ".local/state");
    const auto named = XdgUserDirs::parseNamed(s.userDirs, p.m_home);
    for (std::size_t i = 0; i < kUserDirs.size(); ++i) {
        const QString fallback = p.m_home + QLatin1Char('/') + QLatin1String(kUserDirs[i].fallback);
        QString dir = fallback;
        for (const auto& [key, path] : named)
            // A folder set to the home itself is switched off: the home is no Downloads folder.
            if (key == QLatin1String(kUserDirs[i].key))
                dir = path == p.m_home ? fallback : path;
        p.m_userDirs[i] = dir;
    }
    if (s.hasSpectacle) {
        const SpectacleFolders spectacle = parseSpectacle(s.spectacle, p.m_home);
        // Without a folder of its own Spectacle saves pictures to Pictures.
        p.m_spectacle = spectacle.images.isEmpty() ? QStringList{p.userDir(UserDir::pictures)} : spectacle.images;
        for (const QString& f : spectacle.videos)
            if (!p.m_spectacle.contains(f))
                p.m_spectacle << f;
    }
    p.m_volumeParents = volumeParentsFor(s.systemRoot.isEmpty() ? QStringLiteral("/") : s.systemRoot, s.user);
    return p;
}

QString LinuxPlaces::userDir(UserDir dir) const
{
    return m_userDirs[std::size_t(dir)];
}

QString LinuxPlaces::flatpakApps() const
{
    return m_home + QStringLiteral("/.var/app");
}

QString LinuxPlaces::snaps() const
{
    return m_home + QStringLiteral("/snap");
}

QStringList LinuxPlaces::sessionLogs() const
{
    QStringList logs;
    for (const char* name : {".xsession-errors", ".xsession-errors.old"}) {
        const QString path = m_home + QLatin1Char('/') + QLatin1String(name);
        if (isFile(path))
            logs << path;
    }
    const QString xorg = m_dataHome + QStringLiteral("/xorg");
    const QStringList names = QDir(xorg).entryList({QStringLiteral("*.log"), QStringLiteral("*.log.old")},
                                                   QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        if (isFile(xorg + QLatin1Char('/') + name))
            logs << xorg + QLatin1Char('/') + name;
    return logs;
}

std::optional<QString> LinuxPlaces::devFolder(const QString& macDisplayPath) const
{
    for (const DevFolder& d : kDevFolders)
        if (macDisplayPath == QLatin1String(d.macPath))
            return QString((d.base == Base::cache ? m_cacheHome : m_dataHome) + QLatin1Char('/') +
                           QLatin1String(d.sub));
    return std::nullopt;
}

QStringList LinuxPlaces::spectacleFolders() const
{
    return m_spectacle;
}

QStringList LinuxPlaces::captureFolders() const
{
    QStringList folders;
    const auto add = [&folders](const QString& path) {
        if (!folders.contains(path) && isDir(path))
            folders << path;
    };
    for (const QString& f : spectacleFolders())
        add(f);
    // After the words kept here, those of the shell's installed catalogues, which may be newer.
    const auto addAll = [&add](const QString& parent, const QHash<QString, QString>& installed, const auto& known) {
        for (const char* name : known)
            add(parent + QLatin1Char('/') + QString::fromUtf8(name));
        QStringList names = installed.values();
        names.sort();
        for (const QString& name : names)
            add(parent + QLatin1Char('/') + name);
    };
    const ShellCaptureWords& shell = ShellCaptureWords::installed();
    addAll(userDir(UserDir::pictures), shell.screenshotFolders, kScreenshotFolders);
    addAll(userDir(UserDir::videos), shell.screencastFolders, kScreencastFolders);
    return folders;
}

std::optional<LinuxPlaces::Volume> LinuxPlaces::volumeOf(const QString& path) const
{
    return volumeOf(path, m_volumeParents);
}

std::optional<LinuxPlaces::Volume> LinuxPlaces::volumeOf(const QString& path, const QStringList& parents)
{
    for (const QString& parent : parents) {
        if (!under(path, parent))
            continue;
        const QStringList inside = partsBelow(path, parent);
        if (inside.isEmpty())
            return std::nullopt;
        return Volume{parent + QLatin1Char('/') + inside.first(), inside};
    }
    return std::nullopt;
}

QStringList LinuxPlaces::volumeParentsFor(const QString& systemRoot, const QString& user)
{
    const QString root = QDir::cleanPath(systemRoot);
    const QString base = root == QLatin1String("/") ? QString() : root;
    QStringList parents;
    // udisks mounts under /media/<user> (Debian, Ubuntu) or /run/media/<user> (Fedora, Arch); /mnt
    // holds what the administrator mounted.
    if (!user.isEmpty() && !user.contains(QLatin1Char('/')))
        parents << base + QStringLiteral("/media/") + user << base + QStringLiteral("/run/media/") + user;
    parents << base + QStringLiteral("/mnt");
    return parents;
}

QString LinuxPlaces::currentUser()
{
    // The account, not $USER: a variable can say anything.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

QStringList LinuxPlaces::appDataRoots() const
{
    return {m_dataHome, m_configHome, m_cacheHome, m_stateHome, flatpakApps()};
}

std::optional<LinuxPlaces::AppData> LinuxPlaces::appDataOf(const QString& path) const
{
    if (under(path, flatpakApps())) {
        const QStringList parts = partsBelow(path, flatpakApps());
        return AppData{parts.value(0), parts.size() > 2 && parts.at(1) == QLatin1String("cache")};
    }
    // The XDG folders hold one folder per application; the cache's is a cache whatever its owner.
    const std::pair<const QString&, bool> xdgFolders[] = {
        {m_cacheHome, true}, {m_configHome, false}, {m_dataHome, false}, {m_stateHome, false}};
    for (const auto& [folder, cache] : xdgFolders)
        if (under(path, folder)) {
            const QString name = partsBelow(path, folder).value(0);
            return AppData{ownerNamed(name).value_or(name), cache};
        }
    // Any other hidden folder of the home is an application's own ("~/.lmstudio"), or holds such
    // folders ("~/.local/lib").
    if (!under(path, m_home))
        return std::nullopt;
    const QStringList parts = partsBelow(path, m_home);
    if (parts.size() < 2 || !parts.first().startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (const auto fixed = ownerNamed(parts.first()))
        return AppData{*fixed, false};
    if (parts.first() == QLatin1String(".local") && parts.size() > 2) {
        // ~/.local/bin holds programs and AppImages, each its own owner.
        if (parts.at(1) == QLatin1String("bin") && parts.size() == 3) {
            const QString name =
                AppImages::hasAppImageName(parts.at(2)) ? AppImages::fromFileName(parts.at(2)).name : QString();
            return AppData{name.isEmpty() ? parts.at(2) : name, false};
        }
        // ~/.local/lib holds the user's own Python packages, one folder per interpreter.
        if (parts.at(1) == QLatin1String("lib") && parts.size() > 3)
            return AppData{parts.at(2), false};
        return AppData{parts.at(1), false};
    }
    return AppData{parts.first().mid(1), false};
}

std::optional<QString> LinuxPlaces::ownerNamed(const QString& folderName)
{
    for (const ProductFolder& f : kProductFolders)
        if (folderName == QLatin1String(f.folder))
            return QString::fromUtf8(f.name);
    if (const auto owner = cacheOwner(folderName); owner && !owner->name.isEmpty())
        return owner->name;
    return std::nullopt;
}

} // namespace tidora
