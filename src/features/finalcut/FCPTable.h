// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPLibrary.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidora {

class CountingSize;
class ElidedLabel;
class FCPSizeCell;
class RowContainer;
class SelectBox;

/// The table of Final Cut libraries: a header with a box that chooses all or none and one column per
/// kind, then one row per library with its box, icon, name, location (and the events skipped for
/// want of originals), its bytes per kind (dimmed and struck through for a kind that is off) and
/// what cleaning the enabled kinds would free. Every row's menu shows the library in the file
/// manager. It shows values and reports presses; the store owns the choice. Main thread.
class FCPTable : public QWidget {
    Q_OBJECT

public:
    explicit FCPTable(QWidget* parent = nullptr);

    /// Rows for `libraries`, in order, with `enabled` kinds on. The same libraries again refresh the
    /// rows in place (totals counting to their new figures), so a choice keeps rows and hover.
    void setLibraries(const QList<FCPLibrary>& libraries, const QSet<FCPKind>& enabled);
    /// Paths of the rows shown, in order.
    QStringList paths() const { return m_paths; }

    SelectBox* headerBox() const { return m_headerBox; }
    QList<QLabel*> headerCells() const { return m_headerCells; }
    SelectBox* selectBox(int row) const;
    RowContainer* row(int row) const;
    ElidedLabel* nameLabel(int row) const;
    ElidedLabel* locationLabel(int row) const;
    /// The amber note on skipped events; hidden when none was skipped.
    ElidedLabel* offlineLabel(int row) const;
    FCPSizeCell* sizeCell(int row, FCPKind kind) const;
    CountingSize* totalCell(int row) const;

    static constexpr int kColumnWidth = 132;
    static constexpr int kTotalWidth = 112;
    /// The most the library column keeps for itself before it too gives way.
    static constexpr int kLibraryWidthCap = 320;
    /// The narrowest a size column becomes when room is short.
    int leastColumnWidth() const;

Q_SIGNALS:
    /// The box of the library with this path was pressed.
    void toggleRequested(const QString& path);
    /// The header's box was pressed.
    void toggleAllRequested();
    /// "Finder에서 보기" was chosen in the row's menu.
    void revealRequested(const QString& path);

private:
    struct Row {
        RowContainer* container;
        SelectBox* box;
        ElidedLabel* name;
        ElidedLabel* location;
        ElidedLabel* offline;
        QWidget* group;
        QList<FCPSizeCell*> sizes;
        CountingSize* total;
    };

    QWidget* headerRow();
    Row makeRow(const FCPLibrary& library);
    void fill(Row& row, const FCPLibrary& library, const QSet<FCPKind>& enabled, bool animated);
    void keepLibraryWidth();

    qreal m_scale;
    SelectBox* m_headerBox;
    QLabel* m_headerName;
    QList<QLabel*> m_headerCells;
    QVBoxLayout* m_rows;
    QList<Row> m_rowWidgets;
    QStringList m_paths;
};

} // namespace tidora
