// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace tidora {

class AppModel;
class GradientButton;
class SecondaryButton;
class PermissionPicture;
class SymbolView;

/// The sheet that walks the user through letting Tidora read a folder it cannot list (the Linux form
/// of granting full disk access): three numbered steps and a waiting line. It probes once a second;
/// once access is there it shows a confirmation and makes every pane scan again, at most once per
/// presentation. A changed folder permission counts at the next probe, so there is no reopening to
/// offer. 560 points wide, as tall as its content.
///
/// The presenter shows one new guide per presentation while `AccessStore::showGuide` is true, closes
/// it on `dismissRequested()`, and clears `showGuide` when it is gone. The confirmation is shorter
/// than the steps: the presenter lets its sheet follow `sizeHint()` (a LayoutRequest reaches it). Escape presses
/// "나중에" while the steps show, Return presses "확인" on the confirmation. Main thread.
class AccessGuide : public QWidget {
    Q_OBJECT
public:
    explicit AccessGuide(AppModel& model, QWidget* parent = nullptr);

    static constexpr int kWidth = 560;
    static constexpr int kTickMs = 1000;

    /// The one-second beat; tests stop it and call `tick()` themselves.
    QTimer* clock() const { return m_clock; }
    /// One beat: flips the permissions picture, counts, probes, and finishes when access is there.
    void tick();
    /// The action of step 1: shows the folder that refuses (else the home) in the file manager,
    /// stops the highlight and starts the count of ticks since over.
    void openSettings();
    /// The folder a user gives read permission to: the first protected folder that refuses a
    /// listing, else the home folder (nothing refuses there, and it is a folder that exists).
    static QString folderToOpen();
    /// Replaces how a folder is shown (tests, screen tools); by default `Reveal::show`.
    void setReveal(std::function<void(const QString&)> reveal);

    bool openedSettings() const { return m_openedSettings; }
    int waited() const { return m_waited; }
    bool isDone() const { return m_done; }
    bool toggleDemo() const { return m_toggleDemo; }
    PermissionPicture* permissionsPicture() const { return m_permissions; }

    GradientButton* settingsButton() const { return m_settingsButton; }
    /// The spinner and "켜면 자동으로 알아채요" beside "나중에".
    QWidget* waitingLine() const { return m_waiting; }
    SecondaryButton* laterButton() const { return m_laterButton; }
    GradientButton* confirmButton() const { return m_confirmButton; }
    QWidget* stepsView() const { return m_steps; }
    QWidget* confirmationView() const { return m_confirmation; }

    /// 560 wide and exactly as tall as the content needs at that width, so a window hosting the
    /// guide does not take the wrapped texts' taller minimum.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// "나중에", "확인", Escape or Return: the presenter closes the sheet.
    void dismissRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildSteps(qreal scale);
    QWidget* buildConfirmation(qreal scale);
    QWidget* buildBottomBar(qreal scale);
    void finish();

    AppModel& m_model;
    std::function<void(const QString&)> m_reveal;
    bool m_openedSettings = false;
    int m_waited = 0;
    bool m_done = false;
    bool m_toggleDemo = false;

    QTimer* m_clock;
    QWidget* m_steps = nullptr;
    QWidget* m_confirmation = nullptr;
    GradientButton* m_settingsButton = nullptr;
    PermissionPicture* m_permissions = nullptr;
    QWidget* m_waiting = nullptr;
    SecondaryButton* m_laterButton = nullptr;
    GradientButton* m_confirmButton = nullptr;
    SymbolView* m_doneSymbol = nullptr;
};

} // namespace tidora
