// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/MessageSheet.h"
#include "features/settings/AccessGuideParts.h"
#include "ui/MessageCard.h"

#include "app/AppDelegate.h"
#include "app/HelpPage.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/UpdaterStore.h"
#include "core/AppLanguage.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/language/LanguagePresenter.h"
#include "features/review/ReviewGroups.h"
#include "features/review/ReviewStore.h"
#include "features/settings/AccessGuidePresenter.h"
#include "platform/RunningApps.h"
#include "ui/DesktopOpen.h"
#include "ui/FocusKeeper.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/SheetLayer.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace tidora {

MainWindow::MainWindow(AppModel& model, AppDelegate& delegate, Loc* loc, bool withUpdater, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_delegate(delegate), m_loc(loc), m_withUpdater(withUpdater)
{
    setObjectName(QStringLiteral("main"));
    // The product name, never translated.
    setWindowTitle(QStringLiteral("Tidora"));
    resize(kDefaultWidth, kDefaultHeight);
    // The focus outlives the content it was in: a rebuild, a swapped screen, a notice that leaves.
    FocusKeeper::install(this);
    // A browser or a file manager that cannot be started is said in a notice, not only in the log.
    DesktopOpen::setFailureHandler([window = QPointer<MainWindow>(this)](const QUrl& url) {
        if (window)
            window->m_model.show(
                Toast::make(url.isLocalFile() ? L("파일 관리자를 열지 못했어요") : L("웹 브라우저를 열지 못했어요"),
                            Toast::Style::warning));
    });
    buildContent();
    // Owned by the window, not the content: a rebuilt content finds them where they were.
    m_language = new LanguagePresenter(m_model, *m_loc, this);
    m_confirm = new ConfirmPresenter(m_model, this);
    m_guide = new AccessGuidePresenter(m_model, this);

    // Finished review cards were written in the language of their run; write them again first.
    connect(m_loc, &Loc::languageChanged, this, [this] {
        ReviewStore& review = m_model.review();
        if (!review.groups().isEmpty())
            review.retranslate(ReviewGroups::build(m_model, RunningApps{},
                                                   review.finishedAt().value_or(QDateTime::currentDateTime())));
    });
    connect(m_loc, &Loc::languageChanged, this, &MainWindow::queueRebuild);
    connect(&TextSize::shared(), &TextSize::largeChanged, this, &MainWindow::queueRebuild);
}

bool MainWindow::sheetOpen() const
{
    return SheetLayer::isOpenIn(this) || QApplication::activeModalWidget() != nullptr;
}

void MainWindow::showSettings()
{
    // Under a sheet the pane behind it stays as it is, as with the other navigation keys.
    if (sheetOpen())
        return;
    m_model.setPane(Pane::settings);
    // The keys go on from the Settings entry, as if it had been chosen there: the sidebar has no
    // row of its own for it.
    if (m_root)
        m_root->sidebar()->settingsButton()->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::queueRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // Later, not inside the change: the control that made it may belong to the old content.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildQueued = false;
            rebuildIfNeeded();
        },
        Qt::QueuedConnection);
}

bool MainWindow::event(QEvent* event)
{
    // Light or dark, contrast, the desktop's text scaling: the views took their colours and fonts when
    // they were built.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ApplicationFontChange)
        queueRebuild();
    // The frame comes with the first placement by the window manager.
    if (event->type() == QEvent::Move) {
        fitMinimumToScreen();
        fitToScreen();
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Shown at last: the window manager's frame is there to measure.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        QMetaObject::invokeMethod(this, &MainWindow::fitToScreen, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

MainWindow::~MainWindow() = default;

QSize MainWindow::minimumContentSize(bool largeText, const QSize& room)
{
    const QSize wanted(minimumWidthFor(largeText), kMinHeight);
    return room.isEmpty() ? wanted : wanted.boundedTo(room);
}

QRect MainWindow::placedWithin(const QRect& content, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    if (room.isEmpty())
        return content;
    QRect placed(content.topLeft(), content.size().boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() + 1 - placed.height()));
    return placed;
}

QMargins MainWindow::managerFrame() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QMargins MainWindow::frame() const
{
    const QMargins known = managerFrame();
    if (!known.isNull() || (windowHandle() && windowHandle()->isExposed()))
        return known;
    // An X11 window manager frames the window as it maps it, and says how only then: until it has,
    // a title bar of two lines of text, about what the desktops draw.
    return QMargins(0, 2 * fontMetrics().height(), 0, 0);
}

QSize MainWindow::roomForContent() const
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return {};
    const QMargins around = frame();
    const QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    const int barHeight = bar && bar->isVisibleTo(this) && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
    return shownOn->availableGeometry().size() - QSize(around.left() + around.right(), around.top() + around.bottom()) -
           QSize(0, barHeight);
}

void MainWindow::fitToScreen()
{
    const QScreen* shownOn = screen();
    if (!m_shownBefore || !shownOn || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    // Once for each frame: a window the user moves partly off the screen stays where it is put.
    const QMargins around = frame();
    if (m_fittedFrame == around)
        return;
    m_fittedFrame = around;
    fitMinimumToScreen();
    const QRect placed = placedWithin(geometry(), around, shownOn->availableGeometry());
    if (placed != geometry())
        setGeometry(placed);
}

void MainWindow::fitMinimumToScreen()
{
    if (!m_container)
        return;
    m_container->setMinimumSize(minimumContentSize(TextSize::large(), roomForContent()));
    // The window takes its new minimum now, not with the next layout pass: a resize that follows
    // would be held to the old one.
    if (layout())
        layout()->activate();
}

void MainWindow::followScreen(QScreen* shownOn)
{
    disconnect(m_screenArea);
    if (shownOn)
        m_screenArea = connect(shownOn, &QScreen::availableGeometryChanged, this, &MainWindow::fitMinimumToScreen);
    fitMinimumToScreen();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownBefore || !windowHandle())
        return;
    m_shownBefore = true;
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::followScreen);
    windowHandle()->installEventFilter(this);
    followScreen(screen());
    // A window that opens on a screen smaller than its default size opens as large as the screen allows,
    // its frame included. Where it goes is the window manager's choice until its frame is known.
    const QMargins around = frame();
    const QSize room = screen() ? screen()->availableGeometry().size() -
                                      QSize(around.left() + around.right(), around.top() + around.bottom())
                                : QSize();
    if (!room.isEmpty() && (width() > room.width() || height() > room.height()))
        resize(size().boundedTo(room));
    if (windowHandle()->isExposed() || !managerFrame().isNull())
        fitToScreen();
}

RootView* MainWindow::rootView() const
{
    return m_root;
}

QString MainWindow::contentIdentity() const
{
    const qreal desktopText = Fonts::desktopTextScale();
    return AppLanguages::code(m_loc->language()) + QLatin1Char('-') +
           (TextSize::large() ? QStringLiteral("true") : QStringLiteral("false")) +
           (SystemColors::isDark() ? QStringLiteral("-dark") : QString()) +
           (Palette::highContrast() ? QStringLiteral("-contrast") : QString()) +
           (desktopText != 1 ? QStringLiteral("-text") + QString::number(desktopText) : QString());
}

void MainWindow::buildContent()
{
    // The localisation object and the update store come with the first content, not before.
    if (!m_loc)
        m_loc = &Loc::shared();
    if (m_withUpdater && !m_updater) {
        UpdaterStore::Hooks hooks;
        hooks.cleaningCount = [model = &m_model] { return model->cleaningCount(); };
        hooks.flushHistory = &HistoryStore::flushSaves;
        m_updater = new UpdaterStore(std::move(hooks), this);
    }
    if (!m_container) {
        m_container = new QWidget(this);
        auto* layers = new QVBoxLayout(m_container);
        layers->setContentsMargins(0, 0, 0, 0);
        setCentralWidget(m_container);
    }
    fitMinimumToScreen();
    m_identity = contentIdentity();

    if (RootView* old = m_root) {
        old->hide();
        old->deleteLater();
    }
    m_root = new RootView(m_model, *m_loc, m_updater, m_container);
    m_container->layout()->addWidget(m_root);
    m_root->show();
    buildMenus();
}

bool MainWindow::rebuildIfNeeded()
{
    if (contentIdentity() == m_identity)
        return false;
    buildContent();
    return true;
}

namespace {
// The key the Linux desktops agree on, then whatever else this platform binds to the same command
// (its keyboard scheme may know none).
QList<QKeySequence> desktopKeys(const QKeySequence& common, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys{common};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys << key;
    return keys;
}
} // namespace

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The menus of the content before go with it, and their actions' connections too.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    // Each text carries its mnemonic ("&") from the tables; the product name is the same everywhere.
    QMenu* app = bar->addMenu(QStringLiteral("&Tidora"));
    QAction* about = app->addAction(L("Tidora 정보"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    app->addSeparator();
    QAction* check = app->addAction(L("업데이트 확인…"));
    check->setEnabled(m_updater != nullptr);
    connect(check, &QAction::triggered, this, [this] {
        if (m_updater)
            m_updater->controller()->checkForUpdates();
    });
    // A package's copy is updated by the system: there is nothing to check here.
    const auto showCheck = [this, check] { check->setVisible(!m_updater || !m_updater->updatesBySystem()); };
    showCheck();
    if (m_updater)
        connect(m_updater, &UpdaterStore::updatesBySystemChanged, check, showCheck);
    QAction* settings = app->addAction(L("설정…"));
    settings->setMenuRole(QAction::PreferencesRole);
    settings->setShortcuts(desktopKeys(QKeySequence(Qt::CTRL | Qt::Key_Comma), QKeySequence::Preferences));
    connect(settings, &QAction::triggered, this, &MainWindow::showSettings);
    app->addSeparator();
    QAction* quit = app->addAction(L("Tidora 종료"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcuts(desktopKeys(QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence::Quit));
    connect(quit, &QAction::triggered, &m_delegate, &AppDelegate::requestQuit);

    QMenu* help = bar->addMenu(L("도움말"));
    QAction* guide = help->addAction(L("Tidora 사용법"));
    guide->setShortcuts(desktopKeys(QKeySequence(Qt::Key_F1), QKeySequence::HelpContents));
    connect(guide, &QAction::triggered, this, [] { DesktopOpen::open(HelpPage::address()); });
}

void MainWindow::showAbout()
{
    // The product name is the same in every language.
    auto* card = new MessageCard(MessageCard::pixmapArt(AccessGuideParts::appIcon(56, devicePixelRatioF()), 56),
                                 QStringLiteral("Tidora"), L("버전 %1$@", UpdaterStore::version()), L("확인"));
    MessageSheet::open(card, this);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_delegate.isQuitApproved()) {
        event->accept();
        return;
    }
    // Closing the window is a quit request like any other, so it waits for a running clean-up.
    event->ignore();
    m_delegate.requestQuit();
}

} // namespace tidora
