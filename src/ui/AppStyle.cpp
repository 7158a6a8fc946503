// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AppStyle.h"

#include "ui/DesktopSettings.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/QtCatalogue.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThreadPool>
#include <QToolTip>

namespace tidora::AppStyle {

namespace {

// Gives the application its look: a proxy over Qt's Fusion style draws scroll bars, menus and
// tooltips, and the functions after it set palette, font and text scale. `apply` comes first,
// since the light palette is asked of the installed style. `followDesktop` then passes the
// desktop's settings to the setters, both their present values and later changes. The drawing code
// asks for its colours while painting, whereas tooltips keep a palette and font of their own that
// must be set again after each change.
constexpr int kBarExtent = 10;
// The tooltip and menu radii serve both the window mask and the painting; with different values
// the mask would cut into the outline or leave corners unpainted.
constexpr qreal kTipRadius = 7;
constexpr qreal kMenuRadius = 8;
constexpr qreal kMenuItemRadius = 5;

// Menus lie on the card colour, a little lifted from the window in the dark.
QColor menuPlate()
{
    // The same pair of colours as the tooltip base in `applyToolTips`.
    return SystemColors::isDark() ? QColor(44, 44, 46) : QColor(252, 252, 252);
}

// Each override handles the elements it redraws and passes the rest on to Fusion.
class Style : public QProxyStyle {
public:
    // The proxy takes ownership of the base style.
    Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Overriding one overload hides the others, which the using-declaration after it brings back.
    void polish(QWidget* widget) override
    {
        // The base goes first, so the focus policy set afterwards stands. Lists and text views are
        // scroll areas of another class and keep theirs.
        QProxyStyle::polish(widget);
        // A page's scroll area is no stop of the Tab key: it has no name of its own, and it scrolls
        // to whichever of its controls takes the focus.
        if (qobject_cast<QScrollArea*>(widget))
            widget->setFocusPolicy(Qt::NoFocus);
    }
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
            return kBarExtent;
        // Also the lower limit for the handle in `subControlRect`.
        case PM_ScrollBarSliderMin:
            return 32;
        case PM_ScrollView_ScrollBarSpacing:
        case PM_ScrollView_ScrollBarOverlap:
            return 0;
        case PM_ToolTipLabelFrameWidth:
            return 6;
        // Room inside a menu's rounded corners, so no item reaches them.
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 5;
        // The outline is painted within the plate, so the panel asks for no width of its own; the
        // margins above make the room.
        case PM_MenuPanelWidth:
            return 0;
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
                // A region has whole-pixel edges, so the path is flattened to an integer polygon.
                // The returned 1 tells Qt that the mask was filled in.
                mask->region = QRegion(Shapes::rounded(QRectF(option->rect), kTipRadius).toFillPolygon().toPolygon());
                return 1;
            }
            return 0;
        case SH_Menu_Mask:
            // A menu window takes its rounded plate's shape.
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(ret); mask && option) {
                // Built like the tooltip's mask, with the radius of the menu plate.
                mask->region = QRegion(Shapes::rounded(QRectF(option->rect), kMenuRadius).toFillPolygon().toPolygon());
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
        // A range of 0 means there is nothing to scroll, and the handle then keeps the full
        // length.
        const int range = bar->maximum - bar->minimum;
        int handle = length;
        // The handle takes the page's share of the whole content: a length of 300, a page of 300
        // and a range of 700 give 300 * 300 / 1000 = 90. The product is formed in 64 bits because
        // length times page can exceed an int in long documents.
        if (range > 0)
            handle = std::max(pixelMetric(PM_ScrollBarSliderMin, option, widget),
                              int(qint64(length) * bar->pageStep / (qint64(range) + bar->pageStep)));
        // A bar shorter than the minimum handle would otherwise give the handle a negative way to
        // travel.
        handle = std::min(handle, length);
        // The position is mapped onto the free length only. In the example above that is 300 - 90
        // = 210, so position 350 of 700 starts the handle at 105.
        const int start =
            sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
        // Turns a stretch along the bar into a rectangle across its full width, for either
        // orientation.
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
            // The three parts meet without gap or overlap: 0 to 105 before the handle, 105 to 195
            // the handle, 195 to 300 after it.
            return span(start + handle, length - start - handle);
        case SC_ScrollBarGroove:
            return r;
        // The arrow buttons get an empty rectangle, so they take neither room nor clicks.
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
        // Without a range nothing is painted, not even a track.
        if (bar->maximum <= bar->minimum)
            return;
        // A thin rounded handle on a clear track; it thickens and darkens under the pointer.
        const bool engaged = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
        const qreal thickness = engaged ? 7 : 5;
        // Taken from the geometry that also serves hit testing, so the painted handle lies where
        // it can be grabbed.
        const QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // Anchored one pixel from the outer edge, so the handle thickens inwards: in a vertical
        // bar 10 wide it covers 4 to 9 at rest and 2 to 9 when engaged.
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

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        switch (element) {
        case CE_MenuBarEmptyArea:
            p->fillRect(option->rect, SystemColors::windowBackground());
            return;
        case CE_MenuBarItem:
            // An option of another type falls through to the base style at the end.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                drawMenuBarItem(*item, p, widget);
                return;
            }
            break;
        case CE_MenuItem:
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                drawMenuItem(*item, p, widget);
                return;
            }
            break;
        case CE_MenuEmptyArea:
            return; // the plate is already there
        default:
            break;
        }
        QProxyStyle::drawControl(element, option, p, widget);
    }

    void drawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* p, const QWidget* widget) const
    {
        p->save();
        // Clears the item's whole rectangle first, since the plate below is smaller and does not
        // appear in every state.
        p->fillRect(item.rect, SystemColors::windowBackground());
        // Selected alone means that the pointer is over the item; together with sunken or focus it
        // means open, which gets the accent plate and white text.
        const bool open = (item.state & State_Selected) && (item.state & (State_Sunken | State_HasFocus));
        const bool hovered = (item.state & State_Selected) && !open;
        if (open || hovered) {
            p->setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(item.rect).adjusted(1, 3, -1, -3);
            p->fillPath(Shapes::rounded(r, kMenuItemRadius), open
                                                                 ? Palette::withOpacity(SystemColors::accent(), 0.9)
                                                                 : Palette::withOpacity(SystemColors::primary(), 0.08));
        }
        // The disabled state is tested first, so a disabled item is never written in white.
        const QColor ink = !(item.state & State_Enabled) ? SystemColors::tertiary()
                           : open                        ? QColor(Qt::white)
                                                         : SystemColors::primary();
        p->setPen(ink);
        p->setFont(item.font);
        // As the desktops do, the mnemonics are underlined once the keyboard is in the menu bar (Alt
        // pressed, or a menu opened); they work whether shown or not.
        const bool keyboard = (widget && widget->hasFocus()) || open;
        p->drawText(item.rect,
                    Qt::AlignCenter | Qt::TextSingleLine | (keyboard ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                    item.text);
        p->restore();
    }

    void drawMenuItem(const QStyleOptionMenuItem& item, QPainter* p, const QWidget* widget) const
    {
        // Separators carry no text or state and end here, as a line one pixel high that stops 6
        // pixels short of both sides.
        if (item.menuItemType == QStyleOptionMenuItem::Separator) {
            p->save();
            const int y = item.rect.center().y();
            p->fillRect(QRect(item.rect.left() + 6, y, item.rect.width() - 12, 1), SystemColors::separator());
            p->restore();
            return;
        }
        // Fusion still lays out and draws the text, check mark, shortcut and arrow, but from a
        // copy of the option whose inks and state are changed below.
        QStyleOptionMenuItem plain = item;
        const bool selected = (item.state & State_Selected) && (item.state & State_Enabled);
        // Text in the palette's inks; the selection is a rounded accent plate with white text.
        const QColor ink = !(item.state & State_Enabled) ? SystemColors::tertiary()
                           : selected                    ? QColor(Qt::white)
                                                         : SystemColors::primary();
        // The ink goes into several roles, so that whichever of them the base style picks for a
        // part gives the same colour.
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
            plain.palette.setColor(role, ink);
        plain.palette.setColor(QPalette::Disabled, QPalette::Text, ink);
        plain.palette.setColor(QPalette::Disabled, QPalette::WindowText, ink);
        // With the state left on, Fusion would paint its own square highlight over the rounded
        // plate.
        plain.state &= ~State_Selected;
        if (selected) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            // Painted before the base draws, so that the text lies on top.
            p->fillPath(Shapes::rounded(QRectF(item.rect).adjusted(0, 0.5, 0, -0.5), kMenuItemRadius),
                        SystemColors::accent());
            p->restore();
        }
        QProxyStyle::drawControl(CE_MenuItem, &plain, p, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            // Half a pixel inwards, a pen one pixel wide covers whole pixels and stays inside the
            // rectangle.
            const QPainterPath plate =
                Shapes::rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), kMenuRadius);
            // The frame element gets the outline alone: filling it too could cover what was
            // already painted on the panel.
            if (element == PE_PanelMenu)
                p->fillPath(plate, menuPlate());
            p->setPen(QPen(Palette::withOpacity(SystemColors::primary(), 0.16), 1));
            p->drawPath(plate);
            p->restore();
            return;
        }
        if (element == PE_PanelMenuBar) {
            p->fillRect(option->rect, SystemColors::windowBackground());
            return;
        }
        // Only the tooltip's panel is left to draw below this point.
        if (element != PE_PanelTipLabel) {
            QProxyStyle::drawPrimitive(element, option, p, widget);
            return;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = Shapes::rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), kTipRadius);
        // The fill comes from the option's palette, which `applyToolTips` prepares, and not from a
        // fixed colour.
        p->fillPath(shape, option->palette.color(QPalette::ToolTipBase));
        p->setPen(QPen(Palette::withOpacity(SystemColors::primary(), 0.14), 1));
        p->drawPath(shape);
        p->restore();
    }
};

// Starts from the tooltips' present palette and replaces two roles. The callers run it after their
// own change, so that it picks up the new colours and text scale.
void applyToolTips()
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, SystemColors::isDark() ? QColor(44, 44, 46) : QColor(252, 252, 252));
    tips.setColor(QPalette::ToolTipText, SystemColors::primary());
    QToolTip::setPalette(tips);
    QToolTip::setFont(Fonts::system(12));
}

} // namespace

QPalette darkPalette()
{
    QPalette pal;
    const QColor window(50, 50, 50), base(30, 30, 30), button(62, 62, 64);
    // The inks are translucent white, so text takes on a little of the surface it lies on.
    const QColor ink = QColor::fromRgbF(1, 1, 1, 0.85f), faint = QColor::fromRgbF(1, 1, 1, 0.3f);
    // All three groups are filled in. Only the text roles differ when disabled, falling from 0.85
    // to 0.3 opacity.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        pal.setColor(group, QPalette::Window, window);
        pal.setColor(group, QPalette::WindowText, off ? faint : ink);
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::AlternateBase, QColor(40, 40, 40));
        pal.setColor(group, QPalette::Text, off ? faint : ink);
        pal.setColor(group, QPalette::PlaceholderText, QColor::fromRgbF(1, 1, 1, 0.35f));
        pal.setColor(group, QPalette::Button, button);
        pal.setColor(group, QPalette::ButtonText, off ? faint : ink);
        pal.setColor(group, QPalette::BrightText, Qt::white);
        pal.setColor(group, QPalette::Highlight, QColor(10, 132, 255));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
        pal.setColor(group, QPalette::Link, QColor(10, 132, 255));
        pal.setColor(group, QPalette::LinkVisited, QColor(191, 90, 242));
        pal.setColor(group, QPalette::Light, QColor(90, 90, 92));
        pal.setColor(group, QPalette::Midlight, QColor(74, 74, 76));
        pal.setColor(group, QPalette::Mid, QColor(40, 40, 42));
        pal.setColor(group, QPalette::Dark, QColor(24, 24, 26));
        pal.setColor(group, QPalette::Shadow, Qt::black);
        pal.setColor(group, QPalette::ToolTipBase, QColor(44, 44, 46));
        pal.setColor(group, QPalette::ToolTipText, ink);
    }
    return pal;
}

void apply(QApplication& app)
{
    // Qt 6.4 splits every larger fill of its raster engine across the global thread pool and waits
    // for the pieces. On a busy machine every wait is a trip through the scheduler for each thread it
    // woke, and a whole repaint of the window held it still for hundreds of milliseconds. One pool
    // thread, kept alive, makes each fill a single hand-over. Tidora's own work has pools of its own.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    Fonts::install();
    // The application takes ownership of the style. It must be in place before a light palette is
    // asked for, since `paletteFor` reads it from the current style.
    QApplication::setStyle(new Style);
    QApplication::setFont(Fonts::body());
    applyToolTips();
    // Installing a translator does not pass on its ownership; the parent given here does.
    app.installTranslator(new QtCatalogue(QtCatalogue::defaultFolder(), &app));
    FocusRing::install();
}

namespace {
// The light palette is the style's own, the one the interface was designed on; with higher contrast
// Qt's own text, frames and place-holders are drawn in full ink.
QPalette paletteFor(bool dark, bool highContrast)
{
    // Without high contrast this palette is returned as it is.
    QPalette pal = dark ? darkPalette() : QApplication::style()->standardPalette();
    if (!highContrast)
        return pal;
    const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    // The disabled group is left out here and gets a weaker ink below, so disabled controls can
    // still be told apart.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            pal.setColor(group, role, ink);
        pal.setColor(group, QPalette::PlaceholderText, Palette::withOpacity(ink, 0.7));
    }
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Palette::withOpacity(ink, 0.6));
    pal.setColor(QPalette::Disabled, QPalette::Text, Palette::withOpacity(ink, 0.6));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, Palette::withOpacity(ink, 0.6));
    // Set without a group, these frame colours hold for active, inactive and disabled alike.
    for (const auto role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        pal.setColor(role, Palette::withOpacity(ink, 0.8));
    return pal;
}
} // namespace

void setDark(bool dark)
{
    if (dark == SystemColors::isDark())
        return;
    // The contrast setting in force is passed along, so switching between dark and light does not
    // lose it.
    QApplication::setPalette(paletteFor(dark, Palette::highContrast()));
    applyToolTips();
}

void setHighContrast(bool on)
{
    if (on == Palette::highContrast())
        return;
    // Stored before the palette is set, because the palette change makes widgets repaint and they
    // must already find the new contrast.
    Palette::setHighContrast(on);
    QApplication::setPalette(paletteFor(SystemColors::isDark(), on));
    applyToolTips();
}

void setDesktopTextScale(qreal factor)
{
    const qreal before = Fonts::desktopTextScale();
    Fonts::setDesktopTextScale(factor);
    // Compares the scale in force before and after, not the requested factor, so the fonts are set
    // again only when `Fonts` really took on another scale.
    if (qFuzzyCompare(before, Fonts::desktopTextScale()))
        return;
    // The body font is asked for again because its size follows the scale just set; the tooltip
    // font is renewed in the next call.
    QApplication::setFont(Fonts::body());
    applyToolTips();
}

bool platformScalesText()
{
    // On X11 Qt already scales the whole window by the desktop's text scaling.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void followDesktop(DesktopSettings& desktop)
{
    // A signal that reports no scheme counts as light, while at the start no scheme leaves the
    // palette alone.
    const auto scheme = [](DesktopSettings::Scheme s) { setDark(s == DesktopSettings::Scheme::dark); };
    // Where the platform scales already, the factor is held at 1, or text would grow twice: 1.25
    // would end up as about 1.56.
    const auto text = [](qreal factor) { setDesktopTextScale(platformScalesText() ? 1.0 : factor); };
    // With the application as context, the connections end with it or with `desktop`, whichever
    // goes first.
    QObject::connect(&desktop, &DesktopSettings::schemeChanged, qApp, scheme);
    QObject::connect(&desktop, &DesktopSettings::highContrastChanged, qApp, &setHighContrast);
    QObject::connect(&desktop, &DesktopSettings::reducedMotionChanged, qApp, &Motion::setReducedByDesktop);
    QObject::connect(&desktop, &DesktopSettings::textScalingChanged, qApp, text);
    // What it knows already; the rest comes through the signals.
    if (desktop.scheme() != DesktopSettings::Scheme::none)
        scheme(desktop.scheme());
    // Contrast and text scale return early when nothing differs, so passing on the present values
    // costs no needless palette or font change.
    setHighContrast(desktop.highContrast());
    Motion::setReducedByDesktop(desktop.reducedMotion());
    text(desktop.textScaling());
}

} // namespace tidora::AppStyle
