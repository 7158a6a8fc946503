#include "ui/AppStyle.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QTranslator>

namespace tidora::AppStyle {

namespace {

constexpr int kBarExtent = 10;
constexpr qreal kTipRadius = 7;

class Style : public QProxyStyle {
public:
    Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
            return kBarExtent;
        case PM_ScrollBarSliderMin:
            return 32;
        case PM_ScrollView_ScrollBarSpacing:
        case PM_ScrollView_ScrollBarOverlap:
            return 0;
        case PM_ToolTipLabelFrameWidth:
            return 6;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        switch (hint) {
        case SH_ToolTip_Mask:
            // The tooltip window takes the rounded shape it is drawn in.
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(ret); mask && option) {
                mask->region = QRegion(Shapes::rounded(QRectF(option->rect), kTipRadius).toFillPolygon().toPolygon());
                return 1;
            }
            return 0;
        case SH_ToolTipLabel_Opacity:
            return 255;
        case SH_ScrollBar_ContextMenu:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, ret);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        // No arrows: the handle runs the whole length.
        const QRect r = bar->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const int length = horizontal ? r.width() : r.height();
        const int range = bar->maximum - bar->minimum;
        int handle = length;
        if (range > 0)
            handle = std::max(pixelMetric(PM_ScrollBarSliderMin, option, widget),
                              int(qint64(length) * bar->pageStep / (qint64(range) + bar->pageStep)));
        handle = std::min(handle, length);
        const int start =
            sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
        const auto span = [&](int from, int size) {
            return horizontal ? QRect(r.x() + from, r.y(), size, r.height())
                              : QRect(r.x(), r.y() + from, r.width(), size);
        };
        switch (sub) {
        case SC_ScrollBarSlider:
            return span(start, handle);
        case SC_ScrollBarSubPage:
            return span(0, start);
        case SC_ScrollBarAddPage:
            return span(start + handle, length - start - handle);
        case SC_ScrollBarGroove:
            return r;
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, p, widget);
            return;
        }
        if (bar->maximum <= bar->minimum)
            return;
        // A thin rounded handle on a clear track; it thickens and darkens under the pointer.
        const bool engaged = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
        const qreal thickness = engaged ? 7 : 5;
        const QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRectF shape =
            horizontal ? QRectF(handle.left() + 2, handle.bottom() - 1 - thickness, handle.width() - 4, thickness)
                       : QRectF(handle.right() - 1 - thickness, handle.top() + 2, thickness, handle.height() - 4);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(Palette::withOpacity(SystemColors::primary(), engaged ? 0.42 : 0.24));
        p->drawRoundedRect(shape, thickness / 2, thickness / 2);
        p->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override
    {
        if (element != PE_PanelTipLabel) {
            QProxyStyle::drawPrimitive(element, option, p, widget);
            return;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = Shapes::rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), kTipRadius);
        p->fillPath(shape, option->palette.color(QPalette::ToolTipBase));
        p->setPen(QPen(Palette::withOpacity(SystemColors::primary(), 0.14), 1));
        p->drawPath(shape);
        p->restore();
    }
};

/// Qt's own words (the menu of a text field, standard buttons) looked up like every other text.
class QtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char*, const char* source, const char*, int) const override
    {
        // Qt's source text and ours for it; looked up anew each time, so a change of language shows.
        const std::pair<const char*, QString> texts[] = {
            {"&Undo", L("실행 취소")},      {"&Redo", L("실행 복귀")}, {"Cu&t", L("오려두기")},
            {"&Copy", L("복사하기")},       {"&Paste", L("붙여넣기")}, {"Delete", L("삭제")},
            {"Select All", L("전체 선택")}, {"OK", L("확인")},         {"&OK", L("확인")},
            {"Cancel", L("취소")},          {"&Cancel", L("취소")},    {"Close", L("닫기")},
            {"&Close", L("닫기")},
        };
        for (const auto& [qt, ours] : texts)
            if (qstrcmp(source, qt) == 0)
                return ours;
        return {};
    }
};

void applyToolTips()
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, SystemColors::isDark() ? QColor(44, 44, 46) : QColor(252, 252, 252));
    tips.setColor(QPalette::ToolTipText, SystemColors::primary());
    QToolTip::setPalette(tips);
    QToolTip::setFont(Fonts::system(12));
}

} // namespace

void apply(QApplication& app)
{
    Fonts::install();
    QApplication::setStyle(new Style);
    QApplication::setFont(Fonts::body());
    applyToolTips();
    app.installTranslator(new QtTexts(&app));
}

} // namespace tidora::AppStyle
