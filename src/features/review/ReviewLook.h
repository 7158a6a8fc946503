// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/review/ReviewItem.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace tidora {

/// What the review's screens share in how they draw: the group colours, fonts at the interface's
/// text size, the emphasised found-so-far line. Main thread.
namespace ReviewLook {

QColor color(ReviewGroup::Tone tone);
/// The system font at `points` times the text-size factor.
QFont font(qreal points, QFont::Weight weight = QFont::Normal);
/// "지금까지 **%1$@**를 찾았어요 · 파일은 아직 그대로예요" with what the steps found so far.
QString foundSoFar(const QList<ReviewStep>& steps);
/// The progress as a whole percentage, truncated ("44%").
QString percent(double progress);
/// "%1$@개 선택 · %2$@" for a group with selectable items, else "%1$@개 항목".
QString selectionLine(const ReviewGroup& group);
/// The sum of every item's size as stored.
qint64 groupTotal(const ReviewGroup& group);
/// The item's size as shown, or "확인 불가" when it cannot be known here.
QString sizeText(const ReviewItem& item);
/// The group's total as shown; "확인 불가" when no item's size can be known here.
QString groupTotalText(const ReviewGroup& group);

} // namespace ReviewLook

} // namespace tidora
