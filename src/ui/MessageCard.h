// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPixmap;

namespace tidora {

/// A short message in the application's own look, for a sheet: an artwork (a symbol or the
/// application's icon) beside a title and the message, and below them a gradient button that
/// confirms and, optionally, a quiet secondary one that declines. Texts arrive translated.
/// Main thread.
class MessageCard : public QWidget {
    Q_OBJECT
public:
    /// `decline` empty: a single button.
    MessageCard(QWidget* art, const QString& title, const QString& message, const QString& confirm,
                const QString& decline = {}, QWidget* parent = nullptr);

    /// A symbol of the icon set as the artwork.
    static QWidget* symbolArt(const QString& symbol, const QColor& color);
    /// A picture (the application's icon) as the artwork, `side` points square.
    static QWidget* pixmapArt(const QPixmap& pixmap, int side);

Q_SIGNALS:
    /// A button was pressed: true for the confirming one.
    void answered(bool confirmed);
    /// Either button: the sheet around the card closes.
    void dismissRequested();
};

} // namespace tidora
