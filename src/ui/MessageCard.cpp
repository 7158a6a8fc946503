// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MessageCard.h"

#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/SecondaryButton.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {
// Builds a card of fixed width: artwork beside the texts, and a row of buttons below. Each button
// emits answered() with its choice and then dismissRequested(), so a listener knows the answer
// before it is asked to close.
constexpr int kWidth = 440;
} // namespace

// The card becomes the parent of `art` through its layout, and so owns it.
MessageCard::MessageCard(QWidget* art, const QString& title, const QString& message, const QString& confirm,
                         const QString& decline, QWidget* parent)
    : QWidget(parent)
{
    const qreal scale = Fonts::textScale();
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 22);
    column->setSpacing(20);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(art, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(Labels::make(title, Fonts::system(17 * scale, QFont::Bold), SystemColors::primary(), true));
    // An empty message gets no label, so no spacing is left under the title.
    if (!message.isEmpty())
        texts->addWidget(Labels::make(message, Fonts::system(13 * scale), SystemColors::secondary(), true));
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The stretch pushes the buttons to the far end of the row, the confirming one last.
    buttons->addStretch(1);
    if (!decline.isEmpty()) {
        auto* no = new SecondaryButton(decline, 34);
        connect(no, &QAbstractButton::clicked, this, [this] {
            Q_EMIT answered(false);
            Q_EMIT dismissRequested();
        });
        buttons->addWidget(no);
    }
    auto* yes = new GradientButton(confirm, ButtonTone::primary, 34);
    connect(yes, &QAbstractButton::clicked, this, [this] {
        Q_EMIT answered(true);
        Q_EMIT dismissRequested();
    });
    buttons->addWidget(yes);
    column->addLayout(buttons);
}

QWidget* MessageCard::symbolArt(const QString& symbol, const QColor& color)
{
    return new SymbolView(symbol, 30, color);
}

// The label does not scale the picture, so `pixmap` should already measure `side`. It has no
// parent until a layout takes it.
QWidget* MessageCard::pixmapArt(const QPixmap& pixmap, int side)
{
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    label->setFixedSize(side, side);
    return label;
}

} // namespace tidora
