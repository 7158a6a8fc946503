// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotGrid.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotTileDelegate.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/ListKeys.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace tidora {

/// The grid's items: plain rows over a copy of the section's shots; the delegate reads the shots.
class ShotGrid::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(shots.size()); }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= shots.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return shots[index.row()].url.section(QLatin1Char('/'), -1);
        // A screen reader reads each tile as a check box: Space ticks it.
        if (role == Qt::CheckStateRole)
            return shots[index.row()].selected ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::UserRole)
            return shots[index.row()].url;
        return {};
    }

    void set(const QList<Shot>& next)
    {
        bool samePaths = next.size() == shots.size();
        for (qsizetype i = 0; samePaths && i < next.size(); ++i)
            samePaths = next[i].url == shots[i].url;
        if (samePaths) {
            shots = next;
            if (!shots.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(shots.size()) - 1));
            return;
        }
        beginResetModel();
        shots = next;
        endResetModel();
    }

    QList<Shot> shots;
};

ShotGrid::ShotGrid(ScreenshotsStore& store, bool largeText, QWidget* parent)
    : QListView(parent), m_store(store), m_largeText(largeText), m_model(new Model(this)),
      m_current(new QWidget(viewport()))
{
    auto* delegate = new ShotTileDelegate(*this, store);
    setItemDelegate(delegate);
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setGridSize(delegate->cellSize());
    setSpacing(0);
    // Each tile sits a pad into its cell; the last column's tile ends a pad before the edge.
    setViewportMargins(0, 0, kPad, 0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The wheel belongs to the pane's scroll area.
    verticalScrollBar()->setEnabled(false);

    connect(&store, &ScreenshotsStore::thumbReady, this, &ShotGrid::repaintPath);

    m_current->setObjectName(QStringLiteral("currentTile"));
    m_current->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_current->hide();
    FocusRing::setRadius(m_current, ShotTileDelegate::kTileRadius);
    FocusRing::setTarget(this, m_current);
}

void ShotGrid::setShots(const QList<Shot>& shots)
{
    m_model->set(shots);
}

const QList<Shot>& ShotGrid::shots() const
{
    return m_model->shots;
}

QFont ShotGrid::captionFont() const
{
    return Fonts::system(Fonts::scaled(12.5, m_largeText));
}

QString ShotGrid::caption(int row) const
{
    const Shot& shot = m_model->shots[row];
    auto it = m_captions.find(shot.url);
    if (it == m_captions.end())
        it = m_captions.insert(shot.url, Fmt::time(shot.date));
    return *it;
}

int ShotGrid::heightFor(int width) const
{
    const QSize cell = gridSize();
    const int n = int(m_model->shots.size());
    if (n == 0)
        return 0;
    // As the list view wraps: whole cells in the viewport, which stops one pad short of the edge.
    const int columns = std::max(1, (width - kPad) / cell.width());
    const int rows = (n + columns - 1) / columns;
    // The bottom pad is left out: below the last captions the next section's gap takes over.
    return rows * cell.height() - kRowGap + kPad;
}

QRect ShotGrid::tileRect(int row) const
{
    const auto* delegate = static_cast<const ShotTileDelegate*>(itemDelegate());
    return delegate->tileRect(visualRect(m_model->index(row)));
}

QMenu* ShotGrid::menuFor(int row)
{
    auto* menu = new QMenu(this);
    const QString path = m_model->shots.value(row).url;
    menu->addAction(L("Finder에서 보기"), this, [this, path] { Q_EMIT revealRequested(path); });
    return menu;
}

void ShotGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() &&
        tileRect(index.row()).contains(event->position().toPoint())) {
        m_pressed = index;
        update(index);
    }
    event->accept();
}

void ShotGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPersistentModelIndex pressed = m_pressed;
    m_pressed = QPersistentModelIndex();
    if (!pressed.isValid())
        return;
    update(pressed);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index == pressed && tileRect(index.row()).contains(event->position().toPoint()))
        Q_EMIT toggled(m_model->shots[index.row()].url);
}

void ShotGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !tileRect(index.row()).contains(event->pos()))
        return;
    QMenu* menu = menuFor(index.row());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ShotGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return QListView::keyPressEvent(event);
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_Space:
        if (const int row = currentRow(); row >= 0)
            Q_EMIT toggled(m_model->shots[row].url);
        event->accept();
        return;
    default:
        return QListView::keyPressEvent(event);
    }
    // The grid never scrolls itself: the pane's scroll area keeps the tile in view.
    if (const QModelIndex next = moveCursor(action, event->modifiers()); next.isValid())
        setCurrentIndex(next);
    event->accept();
}

void ShotGrid::focusInEvent(QFocusEvent* event)
{
    if (!currentIndex().isValid() && !m_model->shots.isEmpty())
        setCurrentIndex(m_model->index(0));
    QListView::focusInEvent(event);
    placeCurrent();
}

void ShotGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    placeCurrent();
}

void ShotGrid::updateGeometries()
{
    QListView::updateGeometries();
    // The tiles wrap anew when the width changes.
    placeCurrent();
}

void ShotGrid::placeCurrent()
{
    const int row = currentRow();
    if (row < 0 || row >= m_model->shots.size()) {
        m_current->hide();
        return;
    }
    const QRect tile = tileRect(row);
    m_current->setGeometry(tile);
    m_current->show();
    if (hasFocus())
        ListKeys::keepInView(m_current);
}

void ShotGrid::repaintPath(const QString& path)
{
    const QList<Shot>& shots = m_model->shots;
    for (qsizetype i = 0; i < shots.size(); ++i)
        if (shots[i].url == path) {
            update(m_model->index(int(i)));
            return;
        }
}

} // namespace tidora
