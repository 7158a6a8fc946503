// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/OverviewView.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/overview/OverviewFigures.h"
#include "features/overview/OverviewStartup.h"
#include "features/overview/SafeCleanCard.h"
#include "features/overview/StartupClock.h"
#include "features/overview/StorageHero.h"
#include "features/overview/TrashCard.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewStore.h"
#include "features/settings/AccessCard.h"
#include "features/settings/AccessStore.h"
#include "features/trash/EmptyTrashSheet.h"
#include "features/trash/TrashStore.h"
#include "ui/Callout.h"
#include "ui/CountingSize.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/PageHeader.h"
#include "ui/RiseIn.h"
#include "ui/SheetLayer.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/ViewSwap.h"

#include <QCoroFuture>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {
constexpr int kFirstCountMs = 1000;
constexpr int kRecountMs = 600;
// The call-out's insets, symbol and gap, and the margins of its rich text.
constexpr int kCalloutChrome = 66;
constexpr int kCalloutMax = 640;
// Access granted or lost: the card and the blocks below it move together.
const Spring kAccessSpring{0.5, 1.0};
} // namespace

OverviewView::OverviewView(AppModel& model, QWidget* parent) : OverviewView(model, Environment{}, parent) {}

OverviewView::OverviewView(AppModel& model, Environment environment, QWidget* parent)
    : PanePage(parent), m_model(model),
      m_reader(environment.storage ? std::move(environment.storage) : model.storageReader()),
      m_clock(environment.clock ? std::move(environment.clock) : StartupClock::timer()),
      // One statvfs of the home's volume: the ring and the free space are right on the first frame.
      m_storage(m_reader())
{
    QVBoxLayout* column = this->column();
    // No action bar floats over this page: the same margin all round.
    column->setContentsMargins(28, 28, 28, 28);
    column->addWidget(new PageHeader(L("내 Mac"), L("저장 공간과 정리할 것을 한눈에 보여 드려요")));
    // Its entrance is given when the page first shows, and only if the card is there then: a card
    // that comes later moves in from the top instead.
    m_access = new AccessCard(model);
    column->addWidget(m_access);
    m_lowSpace = buildLowSpace();
    riseIn(m_lowSpace, 1);
    column->addWidget(m_lowSpace);
    m_hero = new StorageHero;
    ReviewHeroCard::Options compact;
    compact.compact = compact.showsProgress = compact.embedded = true;
    compact.onOpen = [&model] { model.setPane(Pane::review); };
    compact.action = [&model] { model.review().start(model); };
    m_hero->setReviewCard(new ReviewHeroCard(model.review(), compact));
    riseIn(m_hero, 1);
    column->addWidget(m_hero);
    QWidget* lastReview = buildLastReview();
    riseIn(lastReview, 2);
    column->addWidget(lastReview);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    m_clean = new SafeCleanCard;
    m_trash = new TrashCard;
    riseIn(m_clean, 4);
    riseIn(m_trash, 5);
    cards->addWidget(m_clean, 1, Qt::AlignTop);
    cards->addWidget(m_trash, 1, Qt::AlignTop);
    column->addLayout(cards);
    column->addStretch(1);
    m_belowAccess = {m_lowSpace, m_hero, lastReview, m_clean, m_trash};

    connect(m_clean, &SafeCleanCard::cleanRequested, this, &OverviewView::requestSafe);
    connect(m_clean, &SafeCleanCard::reviewRequested, this, [this] { m_model.setPane(Pane::review); });
    connect(m_trash, &TrashCard::openRequested, this, [] { TrashStore::openInFinder(); });
    connect(m_trash, &TrashCard::emptyRequested, this, [this] { setShowEmptyTrash(true); });
    connect(m_trash, &TrashCard::accessRequested, this, [this] { m_model.access().setShowGuide(true); });

    const auto refreshing = [this] { refresh(); };
    connect(&model.caches(), &CacheStore::itemsChanged, this, refreshing);
    connect(&model.downloads(), &DownloadsStore::itemsChanged, this, refreshing);
    connect(&model.fcp(), &FCPStore::librariesChanged, this, refreshing);
    connect(&model.trash(), &TrashStore::loadedChanged, this, refreshing);
    connect(&model.trash(), &TrashStore::freedChanged, this, refreshing);
    connect(&model.trash(), &TrashStore::infoChanged, this, [this] {
        // The Trash changed size: what the disk has free changed with it.
        if (m_model.trash().info().total != m_trashTotal) {
            m_trashTotal = m_model.trash().info().total;
            readStorage();
        }
        refresh();
    });
    connect(&model, &AppModel::isSmartScanningChanged, this, refreshing);
    connect(&model, &AppModel::lastScanChanged, this, refreshing);
    connect(&model, &AppModel::cleaningCountChanged, this, refreshing);
    connect(&model.review(), &ReviewStore::phaseChanged, this, refreshing);
    connect(&model.review(), &ReviewStore::finishedAtChanged, this, refreshing);
    connect(&model.access(), &AccessStore::grantedChanged, this, refreshing);
    m_trashTotal = model.trash().info().total;
    m_hero->setFigures(m_storage, OverviewFigures::of(m_storage, 0, 0, 0));
    refresh();
}

OverviewView::~OverviewView()
{
    if (m_watchingTrash)
        m_model.trash().stop();
}

QWidget* OverviewView::buildLowSpace()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addStretch(1);
    m_lowSpaceNote = new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle.fill"), QString());
    // The call-out takes the room first (the stretches only what it leaves) and gives way to the
    // button in a narrow page, its text wrapping.
    line->addWidget(m_lowSpaceNote, 100, Qt::AlignVCenter);
    m_startReview = new GradientButton(L("검토 시작"), ButtonTone::primary, 36);
    connect(m_startReview, &QAbstractButton::clicked, this, [this] { m_model.review().start(m_model); });
    line->addWidget(m_startReview, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

QWidget* OverviewView::buildLastReview()
{
    const qreal points = 12.5 * Fonts::textScale();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    line->addWidget(new SymbolView(QStringLiteral("clock.arrow.circlepath"), points, SystemColors::secondary()), 0,
                    Qt::AlignVCenter);
    m_lastReview = Labels::make(QString(), Fonts::system(points), SystemColors::secondary());
    line->addWidget(m_lastReview, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(
        Labels::make(L("클라우드(iCloud Drive)는 검사하지 않아요"), Fonts::system(points), SystemColors::secondary()),
        0, Qt::AlignVCenter);
    return row;
}

EmptyTrashSheet* OverviewView::emptyTrashSheet() const
{
    return m_emptyTrash;
}

double OverviewView::shownFree() const
{
    return m_hero->freeHeadline()->value();
}

SafeClean::Choice OverviewView::safeCaches() const
{
    return SafeClean::of(m_model);
}

bool OverviewView::scanning() const
{
    return m_model.isSmartScanning() && !m_model.lastScan();
}

void OverviewView::refresh()
{
    const AppModel& model = m_model;
    const qint64 safe = safeTotal();
    const qint64 finalCut = model.fcp().cleanableTotal();
    const TrashStore& trash = model.trash();
    const bool reviewScanning = model.review().phase() == ReviewStore::Phase::scanning;

    showAccessCard(!model.access().granted());
    m_lowSpace->setVisible(OverviewFigures::lowSpace(m_storage));
    const QString lowSpace = L("남은 공간이 %1$@뿐이에요. 정리할 것을 찾아볼까요?", Fmt::size(m_storage.available));
    m_lowSpaceNote->setText(lowSpace);
    // One line when the page has room: the call-out is as wide as its text beside its symbol, and no
    // wider.
    const int oneLine = QFontMetrics(m_lowSpaceNote->textLabel()->font()).horizontalAdvance(lowSpace) + kCalloutChrome;
    m_lowSpaceNote->setMaximumWidth(std::min(oneLine, kCalloutMax));
    m_startReview->setEnabled(!reviewScanning);
    // The legend says of the Trash what its card says: not a zero it never measured.
    const QString trashNote = !trash.loaded()         ? L("계산 중…")
                              : !trash.info().readable ? L("확인 불가")
                                                       : QString();
    m_hero->setFigures(m_storage, OverviewFigures::of(m_storage, safe, finalCut, trash.info().total), trashNote);
    const auto& finished = model.review().finishedAt();
    m_lastReview->setText(finished ? L("마지막 검토 · %1$@", Fmt::dateTime(*finished)) : L("아직 검토한 적이 없어요"));

    SafeCleanCard::State clean;
    clean.safeTotal = safe;
    clean.finalCut = finalCut;
    clean.smartScanning = model.isSmartScanning();
    clean.firstScan = scanning();
    clean.reviewScanning = reviewScanning;
    m_clean->setState(clean);
    m_trash->setState({trash.info(), trash.loaded(), trash.freed(), model.cleaningCount() > 0});
}

void OverviewView::showAccessCard(bool shown)
{
    if (m_access->isHidden() != shown)
        return;
    const int before = m_access->height();
    ViewSwap leaving(shown ? nullptr : m_access);
    m_access->setVisible(shown);
    // Places now, not on the next pass, so the blocks below start from where they were drawn.
    column()->activate();
    const int height = shown ? m_access->height() : before;
    const SwapTiming timing = SwapTiming::of(kAccessSpring);
    const SwapLeg edge{QPoint(0, -height), timing, true, false};
    leaving.play(shown ? m_access : nullptr, edge, edge);
    const int travel = height + column()->spacing();
    for (QWidget* block : std::as_const(m_belowAccess))
        ViewSwap(nullptr).play(block, SwapLeg{}, SwapLeg{QPoint(0, shown ? -travel : travel), timing, false, false});
}

void OverviewView::setStorage(const StorageInfo& storage)
{
    if (storage == m_storage)
        return;
    const bool freeChanged = storage.available != m_storage.available;
    m_storage = storage;
    if (freeChanged && m_started)
        m_hero->countFreeTo(storage.available, kRecountMs);
    refresh();
}

void OverviewView::readStorage()
{
    const quint64 read = ++m_storageReads;
    QFuture<StorageInfo> reading = Background::run([reader = m_reader] { return reader(); });
    // The view as context: a read that lands after it is gone is dropped.
    reading.then(this, [this, read](const StorageInfo& storage) {
        if (read == m_storageReads)
            setStorage(storage);
    });
}

void OverviewView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Once per view: the window coming back from the dock is not a new visit.
    if (m_started)
        return;
    m_started = true;
    if (!m_access->isHidden())
        riseIn(m_access, 1);
    m_hero->countFreeTo(m_storage.available, kFirstCountMs);
    startUp(this, &m_model, m_clock);
}

QCoro::Task<> OverviewView::startUp(Guarded<OverviewView> self, Guarded<AppModel> model,
                                    std::shared_ptr<StartupClock> clock)
{
    if (self.lost() || model.lost())
        co_return;
    model->access().refresh();
    model->trash().start();
    self->m_watchingTrash = true;
    auto work = OverviewStartup::waitThenScan(model, self.get(), clock);
    co_await work;
    if (self.lost())
        co_return;
    self->m_startedUp = true;
    self->readStorage();
}

void OverviewView::requestSafe()
{
    const SafeClean::Choice choice = safeCaches();
    if (choice.isEmpty() || choice.total() <= 0)
        return;
    QPointer<AppModel> model(&m_model);
    QPointer<OverviewView> self(this);
    m_model.setRequest(SafeClean::request(choice, [model, self](const QSet<QString>& moved) {
        if (model) {
            model->caches().remove(moved);
            model->downloads().remove(moved);
            model->extras().remove(moved);
        }
        if (self)
            self->readStorage();
    }));
}

void OverviewView::setShowEmptyTrash(bool show)
{
    if (show == m_showEmptyTrash)
        return;
    m_showEmptyTrash = show;
    if (!show) {
        if (m_emptyTrash)
            m_emptyTrash->reject();
        return;
    }
    // A child of the window, not of this pane: a pane change under it leaves it and its work alone.
    auto* sheet = new EmptyTrashSheet(m_model, m_model.history(), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_emptyTrash = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        m_showEmptyTrash = false;
        readStorage();
    });
    SheetLayer::open(sheet);
}

} // namespace tidora
