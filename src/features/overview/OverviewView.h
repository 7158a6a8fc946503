// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "core/StorageInfo.h"
#include "features/overview/SafeClean.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;

namespace tidora {

class AccessCard;
class Callout;
class AppModel;
class EmptyTrashSheet;
class GradientButton;
class SafeCleanCard;
class StartupClock;
class StorageHero;
class TrashCard;

/// The overview pane, shown first: how full the disk is, what can be cleaned at once, the Trash and
/// the last review, and each time it is shown the start-up work of the whole application (access
/// probe, Trash watching, the quick scan). Built anew on every visit, so its state starts afresh.
/// Main thread; reads the disk only for the volume's capacity (statvfs) and otherwise through the
/// stores. The empty-Trash sheet it opens belongs to the window, so leaving the pane neither closes
/// it nor stops an emptying.
class OverviewView : public PanePage {
    Q_OBJECT

public:
    /// The capacity of the volume holding the home; any thread.
    using StorageReader = std::function<StorageInfo()>;
    /// What the view reads besides the stores; empty members mean the model's reader and the real
    /// clock.
    struct Environment {
        StorageReader storage;
        std::shared_ptr<StartupClock> clock;
    };

    /// `model` must outlive the view.
    explicit OverviewView(AppModel& model, QWidget* parent = nullptr);
    OverviewView(AppModel& model, Environment environment, QWidget* parent = nullptr);
    ~OverviewView() override;

    const StorageInfo& storage() const { return m_storage; }
    /// The free space the headline shows at this moment (it counts towards `storage().available`).
    double shownFree() const;
    bool showEmptyTrash() const { return m_showEmptyTrash; }
    /// Opens the empty-Trash sheet over the window (once); closing it reads the disk again.
    void setShowEmptyTrash(bool show);

    /// The chosen safe caches and downloads, and their summed size.
    SafeClean::Choice safeCaches() const;
    qint64 safeTotal() const { return safeCaches().total(); }
    /// The first quick scan since start-up or the last clean-up runs.
    bool scanning() const;
    /// Hands the safe items to the model as one clean request; nothing when there are none.
    void requestSafe();

    bool watchingTrash() const { return m_watchingTrash; }
    /// The start-up task of this visit has finished (the quick scan included).
    bool startedUp() const { return m_startedUp; }

    AccessCard* accessCard() const { return m_access; }
    QWidget* lowSpaceRow() const { return m_lowSpace; }
    GradientButton* reviewButton() const { return m_startReview; }
    StorageHero* hero() const { return m_hero; }
    QLabel* lastReviewLabel() const { return m_lastReview; }
    SafeCleanCard* cleanCard() const { return m_clean; }
    TrashCard* trashCard() const { return m_trash; }
    EmptyTrashSheet* emptyTrashSheet() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLowSpace();
    QWidget* buildLastReview();
    void refresh();
    /// Shows or hides the access card: it moves from or to the top edge as it fades, and the blocks
    /// below glide to their new places.
    void showAccessCard(bool shown);
    void setStorage(const StorageInfo& storage);
    /// Reads the capacity again on the background pool; only the newest read lands.
    void readStorage();
    static QCoro::Task<> startUp(Guarded<OverviewView> self, Guarded<AppModel> model,
                                 std::shared_ptr<StartupClock> clock);

    AppModel& m_model;
    StorageReader m_reader;
    std::shared_ptr<StartupClock> m_clock;
    StorageInfo m_storage;
    quint64 m_storageReads = 0;
    bool m_started = false;
    bool m_startedUp = false;
    bool m_watchingTrash = false;
    bool m_showEmptyTrash = false;
    qint64 m_trashTotal = 0;

    AccessCard* m_access;
    /// The blocks under the access card, which move when it comes or goes.
    QList<QWidget*> m_belowAccess;
    QWidget* m_lowSpace;
    Callout* m_lowSpaceNote = nullptr;
    GradientButton* m_startReview = nullptr;
    StorageHero* m_hero;
    QLabel* m_lastReview = nullptr;
    SafeCleanCard* m_clean;
    TrashCard* m_trash;
    QPointer<EmptyTrashSheet> m_emptyTrash;
};

} // namespace tidora
