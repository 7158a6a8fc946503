// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SearchField.h"

#include "ui/ClearButton.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace tidora {

// Lays out a symbol, a frameless line edit and a clear button in a row, over a rounded background
// painted by the field itself. Two line edit signals are kept apart: textChanged follows each
// change and shows or hides the clear button, while textEdited reports typing and is passed on to
// the owner.
SearchField::SearchField(const QString& prompt, QWidget* parent) : QWidget(parent)
{
    const qreal scale = Fonts::textScale();
    // Fixed in both directions, so layouts use sizeHint as the exact size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 5, 0);
    row->setSpacing(5);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 13 * scale, SystemColors::secondary()), 0,
                   Qt::AlignVCenter);

    m_edit = new QLineEdit;
    m_edit->setFrame(false);
    m_edit->setFont(Fonts::system(13 * scale));
    m_edit->setPlaceholderText(prompt);
    m_edit->setAccessibleName(prompt);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_edit->palette();
    // Lets the rounded background from paintEvent show through instead of a square fill.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, SystemColors::primary());
    pal.setColor(QPalette::PlaceholderText, SystemColors::tertiary());
    m_edit->setPalette(pal);
    row->addWidget(m_edit, 1);

    m_clear = new ClearButton(13 * scale);
    // An empty line edit has sent no textChanged yet, so the button's first state is set by hand.
    m_clear->hide();
    row->addWidget(m_clear, 0, Qt::AlignVCenter);

    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_edit, &QLineEdit::textEdited, this, &SearchField::textEdited);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // clear() sends textChanged, which hides the button, but not textEdited, so that signal is
        // emitted below with an empty string. Focus returns to the edit so that typing can go on.
        m_edit->clear();
        m_edit->setFocus();
        Q_EMIT textEdited(QString());
    });
}

QString SearchField::text() const
{
    return m_edit->text();
}

void SearchField::setText(const QString& text)
{
    // Updates the clear button through textChanged while the owner hears nothing.
    m_edit->setText(text);
}

QSize SearchField::sizeHint() const
{
    return {kWidth, kHeight};
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(Shapes::rounded(r, 8), SystemColors::background());
    Shapes::strokeInside(p, r, 8, Palette::withOpacity(SystemColors::separator(), 0.8), 1);
}

} // namespace tidora
