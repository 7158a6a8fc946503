// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EmptyStateView.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

// Stacks a symbol, a title and a message between two equal stretches, which keep the group centred
// vertically. The setters pass new content on to those children, and each show event starts a
// fresh animation that drives the opacity and scale of the whole view.
EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_symbol = new SymbolView(symbol, 40 * Fonts::textScale(), SystemColors::green());
    QFont titleFont = Fonts::title3();
    titleFont.setWeight(QFont::DemiBold);
    m_title = Labels::make(title, titleFont, SystemColors::primary());
    m_title->setAlignment(Qt::AlignCenter);
    m_message = Labels::make(message, Fonts::body(), SystemColors::secondary(), true);
    m_message->setAlignment(Qt::AlignCenter);
    // Only ever hidden here: shown before it has a parent, it would be a window of its own.
    if (message.isEmpty())
        m_message->hide();

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch();
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    // Added without an alignment, unlike the two above, so the message gets the column's full
    // width.
    column->addWidget(m_message);
    column->addStretch();
}

void EmptyStateView::setTitle(const QString& title)
{
    // An unchanged title stops here, so callers may set it repeatedly without making the symbol
    // bounce.
    if (title == m_title->text())
        return;
    m_title->setText(title);
    m_symbol->bounce();
}

void EmptyStateView::setMessage(const QString& message)
{
    m_message->setText(message);
    // Showing it is fine by now: the layout has made it a child of this view.
    m_message->setVisible(!message.isEmpty());
}

void EmptyStateView::setSymbol(const QString& symbol)
{
    m_symbol->setSymbol(symbol);
}

void EmptyStateView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* appear = new AnimatedValue(0, this);
    connect(appear, &AnimatedValue::changed, this, [this](qreal v) {
        LayerEffect* layer = LayerEffect::of(this);
        // Opacity is held to 0..1 whatever the spring delivers; the scale follows the raw value,
        // 0.98 at 0.5.
        layer->setOpacity(std::clamp<qreal>(v, 0, 1));
        layer->setScale(0.96 + 0.04 * v);
    });
    // Every show creates another value, so each one deletes itself when done.
    connect(appear, &AnimatedValue::finished, appear, &QObject::deleteLater);
    appear->animateTo(1, Spring{0.35, 1.0});
}

} // namespace tidora
