// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QHash>
#include <functional>

namespace tidora {

class AppModel;
class ElidedLabel;
class SecondaryButton;
class ShotSection;
class SwitchToggle;

/// The screenshots pane: the captures of the capture folder and the Desktop as picture tiles in date
/// sections, chosen one by one or a section at a time, then moved to the Trash through a clean
/// request or, with the collect switch on, gathered into month folders under Pictures. The switch
/// starts off each time the pane is built. Scans when shown and the store has not scanned and
/// from the access prompt (a restore rescans the store wherever the pane is). Main thread; reads the disk only through
/// the store.
class ScreenshotsView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit ScreenshotsView(AppModel& model, QWidget* parent = nullptr);

    bool collect() const { return m_collect; }
    void setCollect(bool collect);
    /// Shows a file in the file manager; Reveal::show unless a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal);

    QWidget* accessPrompt() const { return m_access; }
    SecondaryButton* rescanButton() const { return m_rescan; }
    /// The date sections on screen, top to bottom.
    QList<ShotSection*> sections() const;
    SwitchToggle* collectSwitch() const { return m_switch; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> scan(Guarded<AppModel> model, bool always);
    void refresh();
    void refreshSections();
    void clean();

    AppModel& m_model;
    bool m_collect = false;
    bool m_largeText;
    std::function<void(const QString&)> m_reveal;
    QWidget* m_access;
    SecondaryButton* m_rescan;
    QWidget* m_sectionBox;
    QHash<QString, ShotSection*> m_sections;
    QStringList m_order;
    ElidedLabel* m_switchLabel;
    SwitchToggle* m_switch;
};

} // namespace tidora
