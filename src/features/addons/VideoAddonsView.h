// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/AddonRequests.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tidora {

class AppModel;
class EmptyStateView;
class GlassButton;
class RefreshLabel;
class SegmentedPicker;

/// The video add-ons pane: a makers tab (search, one card per maker, removal per item or per maker),
/// a leftovers tab (the files of removed plug-in managers, ticked in the store, cleaned through the
/// action bar) and a diagnosis tab (why templates may not show). The tab is kept as "addonsTab".
/// Scans when shown and the store has not scanned and on the rescan button, always after the
/// installed applications are known (a restore rescans the store wherever the pane is). Main thread;
/// never reads the disk.
class VideoAddonsView : public PanePage {
    Q_OBJECT

public:
    enum class Tab { vendors, leftovers, diagnose };

    /// `model` must outlive the view.
    explicit VideoAddonsView(AppModel& model, QWidget* parent = nullptr);

    /// "vendors", "leftovers", "diagnose".
    static QString rawValue(Tab tab);
    /// The tab of a raw value; nothing for any other text.
    static std::optional<Tab> tabFromRaw(const QString& raw);

    Tab tab() const { return m_tab; }
    /// Shows the tab and stores it.
    void setTab(Tab tab);
    /// The text of the tab's segment, with its count where it has one.
    QString badgeLabel(Tab tab) const;
    QString query() const { return m_queryText; }
    void setQuery(const QString& query);
    const QSet<QString>& expanded() const { return m_expanded; }
    void toggleVendor(const QString& id);

    /// The installed applications first, then the add-on scan with them.
    QCoro::Task<> rescan();
    /// Hands the model the request that moves `items`; `title` names them.
    void requestRemove(const QList<MediaAddon>& items, const QString& title);
    /// Hands the model the request that moves the chosen leftover files.
    void requestLeftovers(const QList<AddonLeftover>& files);

    void setRunningSource(AddonRequests::RunningSource source);
    void setRevealer(std::function<void(const QString&)> reveal);

    // The parts of the pane, for tests and screenshots.
    SegmentedPicker* tabPicker() const { return m_picker; }
    GlassButton* rescanButton() const { return m_rescan; }
    QWidget* searchRow() const { return m_searchRow; }
    QLineEdit* searchField() const { return m_search; }
    QWidget* clearButton() const { return m_clear; }
    /// The cards shown for the current tab, in order.
    QList<QWidget*> cards() const;
    /// What holds the cards: the one stop of the Tab key for their rows.
    QWidget* cardsList() const { return m_cardsHost; }
    /// The empty state shown now, if any.
    EmptyStateView* shownEmptyState() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildCards();
    void buildCards();
    QList<AddonLeftover> chosenLeftovers() const;

    AppModel& m_model;
    AddonRequests::RunningSource m_source;
    std::function<void(const QString&)> m_reveal;
    Tab m_tab = Tab::vendors;
    QString m_queryText;
    QSet<QString> m_expanded;
    qreal m_scale = 1;

    SegmentedPicker* m_picker;
    RefreshLabel* m_rescanLabel;
    GlassButton* m_rescan;
    QWidget* m_searchRow;
    QLineEdit* m_search;
    QWidget* m_clear;
    QWidget* m_cardsHost;
    QVBoxLayout* m_cardsLayout;
    EmptyStateView* m_noAddons;
    EmptyStateView* m_noMatch;
    EmptyStateView* m_noLeftovers;
    EmptyStateView* m_noIssues;
};

} // namespace tidora
