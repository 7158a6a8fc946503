// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPCleaning.h"
#include "features/finalcut/FCPIncludeAlert.h"
#include "features/finalcut/FCPKind.h"
#include "ui/PanePage.h"
#include "ui/ShownPoll.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace tidora {

class AppModel;
class CardContainer;
class Callout;
class FCPKindCard;
class FCPTable;
class GlassButton;
class RefreshLabel;

/// The Final Cut pane: the libraries that hold cache media with their bytes per kind, four cards that
/// turn kinds on and off (proxies and optimised media only after an alert), a table to choose
/// libraries in, and one clean request for the chosen kinds of the chosen libraries. While Final Cut
/// Pro runs (looked at every 2 s, only while the pane is shown) a banner offers to quit it and the
/// clean button stays off. Kinds, libraries and their choice live in the store. Scans when shown and
/// the store has not scanned, on "다시 찾기", after a restore while shown and after its own clean-up.
/// Main thread; reads the disk only through the store, the running applications off the main thread.
class FinalCutView : public PanePage {
    Q_OBJECT

public:
    using RunningSource = FCPCleaning::RunningSource;

    /// `model` must outlive the view.
    explicit FinalCutView(AppModel& model, QWidget* parent = nullptr);

    /// Final Cut Pro was running at the last look.
    bool running() const { return m_running; }
    /// The kind waiting for the include alert.
    std::optional<FCPKind> pending() const { return m_pending; }
    /// One look at the running applications, as the 2-second timer takes it; applied only while the
    /// pane is still shown as it was when the look began.
    QCoro::Task<> check();
    /// Asks every running Final Cut Pro, then its trial, to quit; neither waits nor changes `running`.
    QCoro::Task<> quitFinalCut();
    /// What pressing the card of `kind` does.
    void pressKind(FCPKind kind);
    /// Builds the clean request for `libraries` and hands it to the model.
    void request(const QList<FCPLibrary>& libraries);

    void setRunningSource(RunningSource source) { m_source = std::move(source); }
    /// Asks one application to quit; RunningApps::terminate unless a test hands in its own.
    void setTerminator(std::function<bool(const RunningApps::App&)> terminate) { m_terminate = std::move(terminate); }
    /// Shows a library in the file manager; Reveal::show unless a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal) { m_reveal = std::move(reveal); }

    static constexpr int kPollMs = 2000;

    // The parts of the pane, for tests and screenshots.
    GlassButton* rescanButton() const { return m_rescan; }
    RefreshLabel* rescanLabel() const { return m_rescanLabel; }
    QWidget* banner() const { return m_banner; }
    Callout* bannerCallout() const { return m_callout; }
    GlassButton* quitButton() const { return m_quit; }
    const QList<FCPKindCard*>& kindCards() const { return m_cards; }
    FCPKindCard* kindCard(FCPKind kind) const;
    QWidget* tableCard() const;
    FCPTable* table() const { return m_table; }
    /// The include alert while it is open.
    FCPIncludeAlert* includeAlert() const { return m_alert; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRunning(bool running);
    void openIncludeAlert(FCPKind kind);
    void refresh();
    QList<FCPLibrary> selectedLibraries() const;

    AppModel& m_model;
    RunningSource m_source;
    std::function<bool(const RunningApps::App&)> m_terminate;
    std::function<void(const QString&)> m_reveal;
    bool m_running = false;
    std::optional<FCPKind> m_pending;
    ShownPoll m_poll;

    GlassButton* m_rescan;
    RefreshLabel* m_rescanLabel;
    QWidget* m_banner;
    Callout* m_callout;
    GlassButton* m_quit;
    QList<FCPKindCard*> m_cards;
    CardContainer* m_tableCard;
    FCPTable* m_table;
    QPointer<FCPIncludeAlert> m_alert;
};

} // namespace tidora
