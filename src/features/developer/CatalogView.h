// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/developer/CatalogConfig.h"
#include "features/developer/CatalogItem.h"
#include "platform/RunningApps.h"
#include "ui/PanePage.h"
#include "ui/ShownPoll.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

class QHBoxLayout;

namespace tidora {

class AppModel;
class CardContainer;
class CatalogInfoCard;
class CatalogStore;
class CatalogTable;
class Callout;
class EmptyStateView;
class GlassButton;
class RefreshLabel;

/// A pane over a measured catalogue: the cleanable entries in a table with selection boxes, the
/// information-only ones in a card of their own, a warning while an application that must close
/// first is running, and the clean request for the selected entries. Scans when shown and not yet
/// scanned and after its own clean-up (a restore rescans the store wherever the pane is). Main thread; the store and
/// the model outlive it.
class CatalogView : public PanePage {
    Q_OBJECT

public:
    /// Reads the running applications; a snapshot of /proc unless a test hands in its own. Called on
    /// the background pool.
    using RunningSource = std::function<RunningApps()>;

    CatalogView(AppModel& model, CatalogStore& store, CatalogConfig config, QWidget* parent = nullptr);

    /// True while an application named by a selected entry's quit list runs (as of the last poll).
    bool running() const { return m_running; }
    /// Distinct bundle identifiers of the selected entries' quit lists.
    QStringList quitIDs() const;
    /// Asks every running instance of every application of the quit list to quit, once the running
    /// applications have been read off the window's thread; does not wait for them to go.
    QCoro::Task<> quitApps();
    /// Builds the clean request for `entries` and hands it to the model.
    void request(const QList<CatalogItem>& entries);
    /// One step of the running-application poll, as the 2-second timer runs it: the running
    /// applications are read on the background pool and the answer applied when it comes, if it is
    /// still the newest and the pane still shows the same showing.
    QCoro::Task<> poll();

    /// The request for `entries` (the selected ones, in store order). The pre-flight refuses while an
    /// application of their quit lists runs; completion rescans `store`.
    static CleanRequest buildRequest(const QList<CatalogItem>& entries, const CatalogConfig& config,
                                     QPointer<CatalogStore> store, RunningSource running);
    /// Display names of the running applications with these identifiers, once each, sorted.
    static QStringList runningNames(const QStringList& bundleIds, const RunningApps& running);

    void setRunningSource(RunningSource source) { m_source = std::move(source); }
    /// Asks one application to quit; RunningApps::terminate unless a test hands in its own.
    void setTerminator(std::function<bool(const RunningApps::App&)> terminate) { m_terminate = std::move(terminate); }
    /// Shows a folder in the file manager; Reveal::show unless a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal) { m_reveal = std::move(reveal); }

    static constexpr int kPollMs = 2000;

    // The parts of the pane, for tests and screenshots.
    CatalogTable* table() const { return m_table; }
    CatalogInfoCard* infoCard() const { return m_info; }
    QWidget* tableCard() const;
    QWidget* infoCardView() const;
    QWidget* runningWarning() const { return m_warning; }
    Callout* runningCallout() const { return m_warningCallout; }
    GlassButton* quitButton() const { return m_quitButton; }
    QWidget* accessNotice() const { return m_access; }
    EmptyStateView* accessEmptyState() const { return m_accessEmpty; }
    GlassButton* rescanButton() const { return m_rescan; }

Q_SIGNALS:
    void runningChanged(bool running);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<CatalogItem> selectedEntries() const;
    void setRunning(bool running, const QStringList& names);
    void refresh();

    AppModel& m_model;
    CatalogStore& m_store;
    const CatalogConfig m_config;
    bool m_running = false;
    QStringList m_runningNames;
    ShownPoll m_poll;
    /// Numbers the looks; only the newest one's answer is applied.
    quint64 m_looks = 0;
    /// Looks still on the pool: the timer does not pile up more behind a slow one.
    int m_looking = 0;
    RunningSource m_source;
    std::function<bool(const RunningApps::App&)> m_terminate;
    std::function<void(const QString&)> m_reveal;

    GlassButton* m_rescan;
    RefreshLabel* m_rescanLabel;
    QWidget* m_warning;
    Callout* m_warningCallout;
    GlassButton* m_quitButton;
    QWidget* m_access;
    EmptyStateView* m_accessEmpty;
    CardContainer* m_tableCard;
    CatalogTable* m_table;
    CardContainer* m_infoCard;
    CatalogInfoCard* m_info;
};

} // namespace tidora
