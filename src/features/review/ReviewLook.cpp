// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewLook.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/SystemColors.h"

#include <algorithm>
#include <cmath>

namespace tidora::ReviewLook {

QColor color(ReviewGroup::Tone tone)
{
    switch (tone) {
    case ReviewGroup::Tone::accent:
        return SystemColors::accent();
    case ReviewGroup::Tone::teal:
        return QColor::fromRgbF(0.19f, 0.69f, 0.78f);
    case ReviewGroup::Tone::indigo:
        return SystemColors::indigo();
    case ReviewGroup::Tone::amber:
        return Palette::amber();
    case ReviewGroup::Tone::purple:
        return SystemColors::purple();
    case ReviewGroup::Tone::mint:
        return Palette::mint();
    case ReviewGroup::Tone::blue:
        return SystemColors::blue();
    case ReviewGroup::Tone::rose:
        return Palette::rose();
    }
    // Reached only if `tone` holds a value outside the enumerators, since each case above returns.
    return SystemColors::accent();
}

QFont font(qreal points, QFont::Weight weight)
{
    // The text-size factor is applied here, so callers pass unscaled points; a size already
    // multiplied by it would be scaled twice.
    return Fonts::system(points * Fonts::textScale(), weight);
}

QString foundSoFar(const QList<ReviewStep>& steps)
{
    qint64 found = 0;
    for (const ReviewStep& step : steps)
        found += step.found;
    // The ** marks stay in the returned text, so a caller has to turn them into bold, as
    // ReviewProgress::refresh does with Labels::boldMarkup.
    return L("지금까지 **%1$@**를 찾았어요 · 파일은 아직 그대로예요", Fmt::size(found));
}

QString percent(double progress)
{
    // The tiny addition makes up for binary rounding before the cut: 0.29 * 100 comes out just
    // below 29 and would otherwise show as 28. A progress of 0.999 still gives 99, so 100 is not
    // shown early.
    return Fmt::percent(qint64(std::trunc(progress * 100 + 1e-9)));
}

QString selectionLine(const ReviewGroup& group)
{
    // Informational items are left out of the count below, but a group made only of them falls
    // back to counting all its items.
    const QList<ReviewItem> selectable = group.selectable();
    if (selectable.isEmpty())
        return L("%1$@개 항목", Count(group.items.size()));
    qsizetype chosen = 0;
    for (const ReviewItem& item : selectable)
        chosen += item.selected ? 1 : 0;
    return L("%1$@개 선택 · %2$@", Count(chosen), Fmt::size(group.selectedSize()));
}

qint64 groupTotal(const ReviewGroup& group)
{
    qint64 total = 0;
    for (const ReviewItem& item : group.items)
        total += item.size;
    return total;
}

QString sizeText(const ReviewItem& item)
{
    return item.sizeKnown ? Fmt::size(item.size) : L("확인 불가");
}

QString groupTotalText(const ReviewGroup& group)
{
    // any_of is false for an empty list, hence the separate isEmpty test below: an empty group
    // shows a zero total, not the text for an unknown size. One known size among unknown ones is
    // enough to show the sum.
    const bool anyKnown =
        std::any_of(group.items.begin(), group.items.end(), [](const ReviewItem& i) { return i.sizeKnown; });
    return anyKnown || group.items.isEmpty() ? Fmt::size(groupTotal(group)) : L("확인 불가");
}

} // namespace tidora::ReviewLook
