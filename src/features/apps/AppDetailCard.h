// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QBoxLayout;
class QGridLayout;
class QVBoxLayout;

namespace tidora {

class ActivityIndicator;
class CardContainer;
class CleanButton;
class ElidedLabel;
class GlassButton;
class LeftoverRow;
class MetaTile;
class Pill;

/// The card of one installed application: icon, name, version (or identifier) with the store and
/// running pills and the button that shows the bundle in the file manager; the installation,
/// last-use and space tiles; the related files that would go with it, which open and close; and
/// the delete button, disabled until the application's own list of related files is there. Bound
/// to one application for its life; shows what the view hands it. Bundle texts are plain. Main
/// thread.
class AppDetailCard : public QWidget {
    Q_OBJECT

public:
    explicit AppDetailCard(const InstalledApp& app, QWidget* parent = nullptr);

    const QString& path() const { return m_app.url; }
    /// The same application again, e.g. with its size measured.
    void setApp(const InstalledApp& app);
    void setRunning(bool running);
    /// The related files shown (the application's own once `ready`, until then the earlier ones),
    /// whether a search for them is running.
    void setLeftovers(const QList<Leftover>& files, bool loading, bool ready);
    void setShowFiles(bool open);

    CardContainer* card() const { return m_card; }
    ElidedLabel* nameLabel() const { return m_name; }
    ElidedLabel* versionLabel() const { return m_version; }
    Pill* storePill() const { return m_store; }
    Pill* runningPill() const { return m_running; }
    GlassButton* revealButton() const { return m_reveal; }
    MetaTile* installedTile() const { return m_installedTile; }
    MetaTile* lastUsedTile() const { return m_lastUsedTile; }
    MetaTile* spaceTile() const { return m_spaceTile; }
    ActivityIndicator* loadingIndicator() const { return m_loading; }
    QLabel* countLabel() const { return m_count; }
    QAbstractButton* filesToggle() const { return m_toggle; }
    QScrollArea* fileList() const { return m_files; }
    QList<LeftoverRow*> fileRows() const { return m_rows; }
    /// Null for an application its package manager removes.
    CleanButton* deleteButton() const { return m_delete; }
    /// For an application its package manager removes: the line that says so, and the button that
    /// moves the chosen related files alone. Null for the others.
    QLabel* packagedLine() const { return m_packaged; }
    CleanButton* moveFilesButton() const { return m_moveFiles; }

Q_SIGNALS:
    void revealRequested();
    void fileToggled(const QString& path);
    void showFilesToggled();
    void deleteRequested();
    /// The chosen related files of a packaged application are to move.
    void moveFilesRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header();
    QWidget* tiles();
    QWidget* filesHeader();
    QWidget* footer();
    void setRows(const QList<Leftover>& files);
    void refreshTotals();
    /// Narrow cards keep their texts whole: the reveal button shows its symbol alone when the name
    /// would be cut for its label, and the footer's note goes above its button when the two do not
    /// fit side by side.
    void fitHeader();
    void fitTiles();
    void arrangeTiles(int across);
    void fitFooter();

    InstalledApp m_app;
    QList<Leftover> m_leftovers;
    bool m_open = false;
    bool m_ready = false;
    bool m_loadingNow = false;
    qreal m_scale;
    QVBoxLayout* m_outer;
    CardContainer* m_card;
    ElidedLabel* m_name;
    ElidedLabel* m_version;
    Pill* m_store;
    Pill* m_running;
    QWidget* m_header = nullptr;
    GlassButton* m_reveal;
    QWidget* m_footer = nullptr;
    QBoxLayout* m_footerRow = nullptr;
    QWidget* m_tiles = nullptr;
    QGridLayout* m_tilesGrid = nullptr;
    int m_across = 3;
    MetaTile* m_installedTile;
    MetaTile* m_lastUsedTile;
    MetaTile* m_spaceTile;
    ActivityIndicator* m_loading;
    QLabel* m_count;
    QAbstractButton* m_toggle;
    QScrollArea* m_files;
    QVBoxLayout* m_rowsLayout;
    QList<LeftoverRow*> m_rows;
    CleanButton* m_delete = nullptr;
    QLabel* m_packaged = nullptr;
    CleanButton* m_moveFiles = nullptr;
};

} // namespace tidora
