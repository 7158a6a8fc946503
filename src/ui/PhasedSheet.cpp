// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PhasedSheet.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

PhasedSheet::PhasedSheet(int width, const QString& accessibleName, QWidget* parent)
    : QDialog(parent), m_scale(Fonts::textScale())
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(width);
    setAccessibleName(accessibleName);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kInset - kGlowRoom, kInset, kInset - kGlowRoom, kInset - kGlowRoom);
    // One page at a time, so nothing to space.
    m_column->setSpacing(0);
}

QVBoxLayout* PhasedSheet::pageColumn(QWidget* page, int spacing, int extra, Qt::Alignment alignment)
{
    auto* c = new QVBoxLayout(page);
    c->setContentsMargins(kGlowRoom, extra, kGlowRoom, extra + kGlowRoom);
    c->setSpacing(spacing);
    if (alignment)
        c->setAlignment(alignment);
    return c;
}

QLabel* PhasedSheet::centredLabel(const QString& text, const QFont& font, const QColor& color, bool wrap)
{
    QLabel* label = wrap ? Labels::block(text, font, color) : Labels::make(text, font, color);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

void PhasedSheet::showPage(QWidget* next, QWidget* kept)
{
    if (m_current) {
        m_column->removeWidget(m_current);
        m_current->hide();
        if (m_current != kept)
            m_current->deleteLater();
    }
    m_current = next;
    m_column->addWidget(next);
    next->show();
}

void PhasedSheet::reject()
{
    // The action is under way: the sheet stays until it has answered.
    if (phase() == Phase::working)
        return;
    QDialog::reject();
}

void PhasedSheet::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes its own Return before the sheet sees it; the sheet's Return never runs
    // the action.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (phase() == Phase::done)
        accept();
    else if (phase() == Phase::confirm && m_returnCancels)
        reject();
}

} // namespace tidora
