#include "ui/Icons.h"

#include "platform/BundleInfo.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>

namespace tidora::Icons {

namespace {
// The icon file an application bundle names in its Info.plist, if it has one.
QString bundleIconFile(const QString& bundle)
{
    QString name = BundleInfo::string(bundle, "CFBundleIconFile").value_or(QString());
    // Only a plain file name inside Resources: the bundle is outside input.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".icns");
    const QString file = bundle + QStringLiteral("/Contents/Resources/") + name;
    return QFileInfo(file).isFile() ? file : QString();
}

QIcon lookUp(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && info.suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0) {
        const QString file = bundleIconFile(path);
        if (!file.isEmpty()) {
            QIcon icon(file);
            if (!icon.availableSizes().isEmpty() || !icon.pixmap(32).isNull())
                return icon;
        }
    }
    static QFileIconProvider provider;
    QIcon icon = info.exists() ? provider.icon(info) : QIcon();
    if (!icon.isNull() && !icon.pixmap(32).isNull())
        return icon;
    // No icon theme (or no such item): a neutral glyph of the right kind.
    const QString symbol = info.isDir() ? QStringLiteral("folder.fill") : QStringLiteral("doc.text");
    return Symbols::icon(symbol, info.isDir() ? SystemColors::blue() : SystemColors::gray());
}
} // namespace

QIcon of(const QString& path)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, lookUp(path));
    return *it;
}

} // namespace tidora::Icons
