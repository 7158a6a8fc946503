// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <memory>
#include <optional>

class QScreen;

namespace tidora {

class AccessGuidePresenter;
class AppDelegate;
class AppModel;
class ConfirmPresenter;
class LanguagePresenter;
class Loc;
class RootView;
class UpdaterStore;

/// The one window, "Tidora": its menus, the content (the root view), and around it the sheets: the
/// language sheet, the confirmation sheet for the model's pending request and the access guide. The content is
/// identified by the chosen language, the text-size setting and the light or dark appearance; when one
/// changes it is built anew, so every text is
/// looked up and every size computed again, while open sheets stay where they are (a clean-up is never offered twice).
/// Closing the window is a quit request to the delegate. Main thread; the model and the delegate outlive it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 1240;
    static constexpr int kDefaultHeight = 800;
    static constexpr int kMinHeight = 700;
    /// 1080 points, or 1242 with the larger text.
    static int minimumWidthFor(bool largeText) { return largeText ? 1242 : 1080; }
    /// The smallest the content may be: 1080 (or 1242) × 700 points, less what `room` lacks of that.
    /// `room` is what the screen leaves for the content once the window's frame and menu bar are
    /// placed; an empty one (no screen known) takes nothing away.
    static QSize minimumContentSize(bool largeText, const QSize& room);
    /// Where a window whose content lies at `content` goes so that it and `frame` around it lie within
    /// `available`: no larger than the room that leaves, and moved only as far as it must be.
    static QRect placedWithin(const QRect& content, const QMargins& frame, const QRect& available);

    /// `loc` defaults to the shared localisation object; `updater` is created with the first content
    /// unless `withUpdater` is false (tools and tests that must not reach the network).
    MainWindow(AppModel& model, AppDelegate& delegate, Loc* loc = nullptr, bool withUpdater = true,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView* rootView() const;
    UpdaterStore* updater() const { return m_updater; }
    /// The sheets, owned by the window rather than the content: the language sheet while the model
    /// picks a language, the confirmation sheet for its pending request, the access guide.
    LanguagePresenter* languagePresenter() const { return m_language; }
    ConfirmPresenter* confirmPresenter() const { return m_confirm; }
    AccessGuidePresenter* guidePresenter() const { return m_guide; }
    /// "<language>-<true|false>", e.g. "system-false" or "ja-true", with "-dark" after it in the dark
    /// appearance, "-contrast" with higher contrast and "-text<factor>" with the desktop's text scaling.
    QString contentIdentity() const;

    /// Builds the content again when its identity changed; returns whether it did.
    bool rebuildIfNeeded();
    /// Brings the window forward (a second start of Tidora asks for this).
    void bringToFront();
    /// The About sheet: the application's icon, its name and version.
    void showAbout();
    /// The settings pane (the menu's settings item, Ctrl+,); nothing while a sheet is open.
    void showSettings();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// The frame the window manager has put around the window, none while it has framed nothing.
    virtual QMargins managerFrame() const;

private:
    void queueRebuild();
    void buildContent();
    void buildMenus();
    bool sheetOpen() const;
    /// The frame to leave room for: the window manager's once it has shown the window, before
    /// that a title bar's worth above it.
    QMargins frame() const;
    /// What the screen the window is on leaves for the content (see `minimumContentSize`).
    QSize roomForContent() const;
    /// Keeps the window and its frame on the screen's free area; again whenever the frame turns
    /// out other than it was taken to be.
    void fitToScreen();
    /// Keeps the minimum within the screen the window is on, so its frame, menu bar and action bar
    /// are never off-screen: a large desktop text scales the whole window on some desktops.
    void fitMinimumToScreen();
    void followScreen(QScreen* screen);

    AppModel& m_model;
    AppDelegate& m_delegate;
    Loc* m_loc;
    bool m_withUpdater;
    UpdaterStore* m_updater = nullptr;
    QWidget* m_container = nullptr;
    QPointer<RootView> m_root;
    QString m_identity;
    LanguagePresenter* m_language = nullptr;
    ConfirmPresenter* m_confirm = nullptr;
    AccessGuidePresenter* m_guide = nullptr;
    bool m_rebuildQueued = false;
    bool m_shownBefore = false;
    /// The frame the window was last fitted with.
    std::optional<QMargins> m_fittedFrame;
    QMetaObject::Connection m_screenArea;
};

} // namespace tidora
