#include "ui/Icons.h"

#include "platform/BundleInfo.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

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
    // An application row may name a bundle this Mac does not have: it still shows an application.
    const bool bundle = info.suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0;
    if (bundle) {
        const QString file = info.isDir() ? bundleIconFile(path) : QString();
        if (!file.isEmpty()) {
            QIcon icon(file);
            if (!icon.pixmap(32).isNull())
                return icon;
        }
        // Without its own icon an application shows the neutral application symbol.
        return Symbols::icon(QStringLiteral("app.fill"), SystemColors::gray());
    }
    // The toolkit's own file bitmaps belong to no look of ours: a folder or a document symbol.
    if (info.isDir())
        return Symbols::icon(QStringLiteral("folder.fill"), SystemColors::blue());
    return Symbols::icon(QStringLiteral("doc.fill"), SystemColors::gray());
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
