// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/caches/CacheItem.h"
#include "ui/ChoosableRow.h"

class QLabel;

namespace tidora {

class PathLabel;
class Pill;
class SizeBar;
class SymbolView;

/// One cache folder in its section: selection box (or a raised hand for folders Tidora leaves to
/// the user), owner icon, name and path, a size bar against the section's largest folder, the
/// running mark and the size. Shows an item; the store holds the choice. Main thread.
class CacheRow : public ChoosableRow {
    Q_OBJECT

public:
    CacheRow(const CacheItem& item, double largest, QWidget* parent = nullptr);

    /// Shows `item` (same path) with the bar measured against `largest`.
    void update(const CacheItem& item, double largest);
    const CacheItem& item() const { return m_item; }

    SymbolView* handSymbol() const { return m_hand; }
    SizeBar* sizeBar() const { return m_bar; }
    Pill* runningPill() const { return m_running; }
    QLabel* nameLabel() const { return m_name; }
    SymbolView* unknownOwnerMark() const { return m_unknown; }

    /// Fades in while dropping into place from above.
    void playEntrance();
    /// Slides 40 points to the right while fading out, then deletes itself. Takes the row out of
    /// its layout first so the list closes up at once.
    void leave();

private:
    void showOwner();

    CacheItem m_item;
    SymbolView* m_hand;
    QWidget* m_iconFrame;
    QLabel* m_appIcon;
    SymbolView* m_folder;
    QLabel* m_name;
    SymbolView* m_unknown;
    PathLabel* m_path;
    SizeBar* m_bar;
    Pill* m_running;
    QLabel* m_size;
    qreal m_textScale;
};

} // namespace tidora
