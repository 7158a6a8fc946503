// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/PanePage.h"

#include <QPointer>

class QLabel;

namespace tidora {

class AppModel;
class GradientButton;
class LanguageButton;
class Loc;
class SecondaryButton;
class SwitchToggle;
class UpdateSource;

/// The settings pane: one scrolling column of six cards (language, text size, updates, deletion
/// method, full disk access, advanced notes). Every control acts at once. It probes access again
/// each time it comes on screen and follows the language choice and the access store live.
///
/// The text-size switch writes "largeText" and then emits `textSizeChanged`; the window rebuilds its
/// whole content on it (this view included), so the signal arrives after the click has been handled
/// and the receiver may replace this view with `deleteLater`. Main thread.
class SettingsView : public PanePage {
    Q_OBJECT
public:
    /// `updates` may be null (no update card actions); it must outlive the view otherwise.
    SettingsView(AppModel& model, Loc& loc, UpdateSource* updates, QWidget* parent = nullptr);

    static constexpr int kMaxWidth = 860;

    // Parts, for tests and screens.
    /// The column of cards, no wider than `kMaxWidth`.
    QWidget* cardColumn() const { return m_column; }
    LanguageButton* languageButton() const { return m_languageButton; }
    QLabel* languageSubtitle() const { return m_languageSubtitle; }
    SwitchToggle* largeTextSwitch() const { return m_largeText; }
    QLabel* versionTitle() const { return m_versionTitle; }
    QLabel* versionSubtitle() const { return m_versionSubtitle; }
    SecondaryButton* checkButton() const { return m_checkButton; }
    SwitchToggle* autoInstallSwitch() const { return m_autoInstall; }
    QWidget* autoInstallRow() const { return m_autoInstallRow; }
    QLabel* accessSubtitle() const { return m_accessSubtitle; }
    QWidget* accessGranted() const { return m_accessGranted; }
    GradientButton* accessButton() const { return m_accessButton; }
    QLabel* advancedSubtitle() const { return m_advancedSubtitle; }

Q_SIGNALS:
    void textSizeChanged(bool largeText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* languageCard(qreal scale);
    QWidget* viewCard(qreal scale);
    QWidget* updateCard(qreal scale);
    QWidget* deletionCard(qreal scale);
    QWidget* accessCard(qreal scale);
    QWidget* advancedCard(qreal scale);
    void refreshLanguage();
    void refreshUpdates();
    void refreshAccess();

    AppModel& m_model;
    Loc& m_loc;
    QPointer<UpdateSource> m_updates;

    QWidget* m_column = nullptr;
    LanguageButton* m_languageButton = nullptr;
    QLabel* m_languageSubtitle = nullptr;
    SwitchToggle* m_largeText = nullptr;
    QLabel* m_versionTitle = nullptr;
    QLabel* m_versionSubtitle = nullptr;
    SecondaryButton* m_checkButton = nullptr;
    SwitchToggle* m_autoInstall = nullptr;
    QWidget* m_autoInstallRow = nullptr;
    QWidget* m_autoInstallDivider = nullptr;
    QLabel* m_accessSubtitle = nullptr;
    QWidget* m_accessGranted = nullptr;
    GradientButton* m_accessButton = nullptr;
    QLabel* m_advancedSubtitle = nullptr;
};

} // namespace tidora
