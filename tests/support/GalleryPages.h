// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tidora::test {
class GallerySheet;
}

/// The sheets of the component gallery (tests/tools/tidora-gallery). Each renders one component
/// family in all its states into the output folder set with `setOutput`.
namespace tidora::test::gallery {

void setOutput(const QString& dir);
QString out();
/// Counts a sheet that could not be written.
void failed();
int failures();
void save(GallerySheet& sheet, const QString& name);

/// Widgets side by side, vertically centred.
QWidget* row(const QList<QWidget*>& widgets, int spacing = 12);
/// `w` with a fixed width (and height, when given).
QWidget* sized(QWidget* w, int width, int height = 0);

void palette();
void symbols();
void riskBadges();
void selection();
void furniture();
void buttons();
void figures();
void layers();
void messages();

} // namespace tidora::test::gallery
