// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/ConfirmSheet.h"

#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmViews.h"
#include "features/clean/WorkingView.h"
#include "features/settings/AccessGuide.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/Reveal.h"
#include "ui/SystemColors.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tidora {

namespace {

using Kind = CleanRun::Phase::Kind;

constexpr int kMargin = 28;
// Part of the margin belongs to the phase's view, so the glow of its buttons is not cut off.
constexpr int kGlowRoom = 16;

// How a phase's view enters: the scale it grows from (1: none) and the room above and below it.
struct Entrance {
    qreal fromScale;
    int extraMargin;
};

Entrance entranceOf(Kind kind)
{
    switch (kind) {
    case Kind::confirm:
        return {1.0, 0};
    case Kind::working:
        return {0.97, 12};
    case Kind::done:
        return {0.9, 12};
    case Kind::failed:
        return {1.0, 12};
    }
    return {1.0, 0};
}

} // namespace

ConfirmSheet::ConfirmSheet(const CleanRequest& request, AppModel* model, QWidget* parent)
    : ConfirmSheet(std::make_shared<CleanRun>(request, model), model, parent)
{
}

ConfirmSheet::ConfirmSheet(std::shared_ptr<CleanRun> run, AppModel* model, QWidget* parent)
    : QDialog(parent), m_run(std::move(run)), m_model(model), m_entrance(new AnimatedValue(1, this))
{
    setWindowFlag(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    setPalette(pal);
    setFixedWidth(sheetWidth);
    setAccessibleName(m_run->request().title);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(kMargin - kGlowRoom, kMargin - kGlowRoom, kMargin - kGlowRoom, kMargin - kGlowRoom);
    body->setSpacing(18);

    connect(m_run.get(), &CleanRun::phaseChanged, this, &ConfirmSheet::showPhase);
    connect(m_run.get(), &CleanRun::stepChanged, this, [this] {
        if (auto* working = qobject_cast<WorkingView*>(m_view))
            working->setStep(m_run->step());
    });
    connect(m_run.get(), &CleanRun::progressChanged, this, [this](double progress) {
        if (auto* working = qobject_cast<WorkingView*>(m_view))
            working->setProgress(progress);
    });
    connect(m_run.get(), &CleanRun::dismissRequested, this, &ConfirmSheet::dismiss);
    connect(this, &QDialog::finished, this, &ConfirmSheet::left);
    connect(m_entrance, &AnimatedValue::changed, this, [this](qreal v) {
        if (!m_view)
            return;
        if (auto* layer = qobject_cast<LayerEffect*>(m_view->graphicsEffect())) {
            layer->setOpacity(v);
            const qreal from = entranceOf(m_run->phase().kind).fromScale;
            layer->setScale(from + (1 - from) * v);
        }
    });
    connect(m_entrance, &AnimatedValue::finished, this, [this] {
        // At rest the view draws itself directly again.
        if (m_view)
            m_view->setGraphicsEffect(nullptr);
    });
    showPhase();
}

ConfirmSheet::~ConfirmSheet()
{
    left();
}

QUuid ConfirmSheet::requestId() const
{
    return m_run->request().id;
}

void ConfirmSheet::showPhase()
{
    const CleanRun::Phase phase = m_run->phase();
    const qreal scale = Fonts::textScale();
    QWidget* content = nullptr;
    switch (phase.kind) {
    case Kind::confirm:
        content = ConfirmViews::confirmView(
            m_run->request(), scale, [this] { reject(); }, [this] { m_run->confirm(); });
        break;
    case Kind::working:
        content = new WorkingView(m_run->step(), m_run->progress(), scale);
        break;
    case Kind::done:
        content = ConfirmViews::doneView(
            phase.bytes, phase.notMoved, m_run->failures(), m_run->permissionDenied(), scale,
            [] { openFullDiskAccessSettings(); }, [this] { m_run->closeAfterFailure(); });
        break;
    case Kind::failed:
        content = ConfirmViews::failedView(phase.message, scale, [this] { dismiss(); });
        break;
    }
    const Entrance entrance = entranceOf(phase.kind);
    content->setContentsMargins(kGlowRoom, kGlowRoom + entrance.extraMargin, kGlowRoom,
                                kGlowRoom + entrance.extraMargin);
    static const char* const names[] = {"confirmView", "workingView", "doneView", "failedView"};
    content->setObjectName(QString::fromLatin1(names[int(phase.kind)]));

    const bool first = m_view == nullptr;
    if (m_view) {
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = content;
    layout()->addWidget(m_view);
    fitHeight();

    if (!first && Motion::enabled()) {
        m_view->setGraphicsEffect(new LayerEffect);
        m_entrance->set(0);
        m_entrance->animateTo(1, Spring{0.5, 0.85});
    }
    // Return is the phase's default action: its button holds the focus from the start.
    if (QAbstractButton* button = defaultButton())
        button->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* ConfirmSheet::defaultButton() const
{
    for (const char* name : {"confirm", "ok"})
        if (auto* button = m_view->findChild<QAbstractButton*>(QLatin1String(name)))
            return button;
    return nullptr;
}

void ConfirmSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QAbstractButton* button = defaultButton())
        button->setFocus(Qt::OtherFocusReason);
}

void ConfirmSheet::fitHeight()
{
    QLayout* body = layout();
    body->invalidate();
    body->activate();
    const int height =
        body->hasHeightForWidth() ? body->totalHeightForWidth(sheetWidth) : body->totalSizeHint().height();
    setFixedHeight(height);
}

void ConfirmSheet::dismiss()
{
    if (m_dismissed)
        return;
    m_forced = true;
    done(QDialog::Accepted);
}

void ConfirmSheet::reject()
{
    if (m_run->phase().kind == Kind::confirm)
        QDialog::reject();
}

void ConfirmSheet::closeEvent(QCloseEvent* event)
{
    if (!m_forced && m_run->phase().kind != Kind::confirm) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ConfirmSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A focused button takes Return itself: the confirm button, which has the focus when the sheet
    // opens, confirms; "취소" cancels. What reaches the sheet itself never moves files. Closing after a
    // partial result is the default action.
    const CleanRun::Phase& phase = m_run->phase();
    if (phase.kind == Kind::done && phase.notMoved > 0)
        m_run->closeAfterFailure();
}

void ConfirmSheet::left()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_model && m_model->request() && m_model->request()->id == requestId())
        m_model->setRequest(std::nullopt);
    m_run->sheetClosed();
}

void ConfirmSheet::openFullDiskAccessSettings()
{
    // No privacy setting to open on Linux: the folder to give permission to is shown instead.
    Reveal::show(AccessGuide::folderToOpen());
}

} // namespace tidora
