// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"
#include "features/history/HistorySummary.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidora {

class GlassButton;
class LinkButton;
class Pill;

/// One clean-up in the history pane: its symbol, date, title with total, detail with the file-list
/// toggle, its status and, while its files are still in the Trash, the restore button; unfolded, the
/// first 30 of its files. Rebuilt from values each time something about it changes. A screen reader
/// reads an item of the history's list named by the clean-up and its date. Main thread.
class HistoryRow : public QWidget {
    Q_OBJECT
public:
    struct State {
        HistoryEntry entry;
        int restorable = 0;
        bool restoring = false;
        bool expanded = false;
        bool operator==(const State&) const = default;
    };

    static constexpr int maxFileLines = 30;

    HistoryRow(const State& state, qreal textScale, QWidget* parent = nullptr);

    void setState(const State& state);
    const State& state() const { return m_state; }
    HistorySummary::Status status() const;

    Pill* pill() const { return m_pill; }
    /// Null unless the entry can be put back.
    GlassButton* restoreButton() const { return m_restore; }
    LinkButton* toggle() const { return m_toggle; }
    /// The file lines shown (the overflow line included); null while folded.
    QWidget* fileList() const { return m_files; }

Q_SIGNALS:
    void toggleRequested(QUuid id);
    void restoreRequested(QUuid id);

private:
    void build();
    QWidget* buildFiles() const;

    State m_state;
    qreal m_scale;
    QVBoxLayout* m_column;
    Pill* m_pill = nullptr;
    GlassButton* m_restore = nullptr;
    LinkButton* m_toggle = nullptr;
    QWidget* m_files = nullptr;
};

} // namespace tidora
