// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"
#include "features/apps/Leftover.h"
#include "features/review/ReviewItem.h"

#include <QColor>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace tidora {

/// The grade the inspector shows for an item: applications and informational items first, then
/// the risk.
struct InspectorGrade {
    QColor tint;
    QString symbol;
    QString title;
    QString sentence;
};

/// What the inspector knows of an application item's related files.
struct AppFiles {
    /// Some installed application has the bundle.
    bool installed = false;
    /// The search's list; none while it runs.
    std::optional<QList<Leftover>> found;
    /// The application's measured size; 0 when unknown.
    qint64 appSize = 0;
};

/// The panel beside an open group's list: one item's name, description and size, its grade with
/// what that means, the related files of an application, and the action that suits the item, with
/// a link that reveals its file. Rebuilt by `show`; acts only through its signals. Main thread.
class ReviewInspector : public QWidget {
    Q_OBJECT

public:
    explicit ReviewInspector(QWidget* parent = nullptr);

    static InspectorGrade grade(const ReviewItem& item);
    /// The file the Finder link reveals: the first target, else the bundle; none without either.
    static std::optional<QString> revealPath(const ReviewItem& item);

    /// Shows `item` (none: an empty panel); `files` counts only for an application item.
    void show(const std::optional<ReviewItem>& item, const AppFiles& files = {});
    const std::optional<ReviewItem>& item() const { return m_item; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void toggleRequested(const QString& item);
    void removeRequested(const QString& item);
    void appRequested(const QString& bundlePath);
    void paneRequested(tidora::Pane pane);
    void snapshotsRequested();
    void revealRequested(const QString& path);

private:
    QWidget* header(const ReviewItem& item) const;
    QWidget* gradeCard(const ReviewItem& item) const;
    QWidget* appFiles(const AppFiles& files) const;
    QWidget* actions(const ReviewItem& item, const AppFiles& files);

    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    std::optional<ReviewItem> m_item;
};

} // namespace tidora
