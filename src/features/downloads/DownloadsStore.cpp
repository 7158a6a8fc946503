#include "features/downloads/DownloadsStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

DownloadsStore::DownloadsStore(QObject* parent)
    : CategoryStore(parent), m_scanner([](const QList<InstalledApp>&) { return QList<DLItem>{}; })
{
}

void DownloadsStore::setItems(const QList<DLItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QCoro::Task<> DownloadsStore::scan(QList<InstalledApp> apps)
{
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, apps] { return scanner(apps); });
    const QList<DLItem> found = co_await work;
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setItems(found);
    endScan();
}

void DownloadsStore::remove(const QSet<QString>& paths)
{
    QList<DLItem> kept;
    for (const DLItem& item : m_items)
        if (!isCovered(item.url, paths))
            kept << item;
    setItems(kept);
}

void DownloadsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

QString DownloadsStore::norm(const QString& text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const char32_t c : lower.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            out += QString::fromUcs4(&c, 1);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace tidora
