// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tidora {

/// Fonts of the interface. Sizes are given in points that equal logical pixels at the desktop's usual
/// 96 dots per inch, as on the desktop the interface was drawn for; a font DPI the desktop sets (Qt's
/// font DPI, Xft.dpi) and its text-scaling factor make the text larger or smaller from there. Main
/// thread.
namespace Fonts {
/// Loads the interface font that ships with Tidora (Pretendard: Latin, Greek, Cyrillic and Hangul
/// in every weight the interface uses). Noto stays the fallback for other scripts. Once; later
/// calls do nothing. Needs the application object.
void install();
/// The folder the interface font is loaded from: "fonts" next to the program `programDir` names or one
/// level above it (the build tree's copy, which moves with the build), else where the build found it.
/// Only a folder holding every weight counts; empty when none does.
QString fontFolder(const QString& programDir);
/// The families a text is drawn in, first choice first.
const QStringList& families();
/// The text-size factor: 1.15 when the "largeText" user default is on, else 1. Read from the
/// defaults on every call, so call it once where a view is built and keep the result.
qreal textScale();
/// `points` times the factor that `largeText` implies.
qreal scaled(qreal points, bool largeText);
/// The desktop's own text-scaling factor where Qt does not apply it by itself (GNOME's on Wayland),
/// on top of everything else; 1 by default. Fonts made after a change take it; the window rebuilds
/// its content when it changes.
qreal desktopTextScale();
void setDesktopTextScale(qreal factor);

QFont system(qreal points, QFont::Weight weight = QFont::Normal);
QFont monospaced(qreal points, QFont::Weight weight = QFont::Normal);
/// Named text styles; they keep their size whatever the text-size setting.
QFont title3();
QFont headline();
QFont body();

/// `font` shrunk (down to `minScale` of its size) until `text` fits in `width`; the caller elides
/// whatever still does not fit.
QFont fitted(const QFont& font, const QString& text, qreal width, qreal minScale);
/// `text` as it fits in `width`: whole when it fits, else elided.
QString elided(const QFont& font, const QString& text, qreal width, Qt::TextElideMode mode = Qt::ElideRight);
} // namespace Fonts

} // namespace tidora
