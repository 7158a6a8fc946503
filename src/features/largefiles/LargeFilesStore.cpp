#include "features/largefiles/LargeFilesStore.h"

namespace tidora {

LargeFilesStore::LargeFilesStore(QObject* parent)
    : CategoryStore(parent)
{
}

void LargeFilesStore::setFiles(const QList<LargeFile>& files)
{
    if (m_files == files)
        return;
    m_files = files;
    Q_EMIT filesChanged();
}

void LargeFilesStore::remove(const QSet<QString>& paths)
{
    QList<LargeFile> kept;
    for (const LargeFile& file : m_files)
        if (!isCovered(file.url, paths))
            kept << file;
    setFiles(kept);
}

} // namespace tidora
