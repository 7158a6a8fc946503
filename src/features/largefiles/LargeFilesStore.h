#pragma once

#include "features/CategoryStore.h"
#include "features/largefiles/LargeFile.h"

#include <QList>

namespace tidora {

/// The large files listed by the large-file pane. Main thread.
class LargeFilesStore : public CategoryStore {
    Q_OBJECT

public:
    explicit LargeFilesStore(QObject* parent = nullptr);

    const QList<LargeFile>& files() const { return m_files; }
    void setFiles(const QList<LargeFile>& files);

    /// Drops every file whose path, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void filesChanged();

private:
    QList<LargeFile> m_files;
};

} // namespace tidora
