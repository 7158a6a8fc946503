// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/PermissionPicture.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kPadX = 12;
constexpr qreal kPadY = 8;
constexpr qreal kLineGap = 8;
constexpr qreal kPopupPadX = 10;
constexpr qreal kPopupPadY = 3;
} // namespace

// The access "None" has a key of its own: the file manager's word for it is not every language's word
// for nothing found (German: "Keiner", not "Keine").
PermissionPicture::PermissionPicture(const QString& folderName, qreal scale, QWidget* parent)
    : QWidget(parent), m_folder(folderName), m_heading(L("권한")), m_access(L("접근")), m_none(L("접근 권한 없음")),
      m_read(L("파일에 접근")), m_scale(scale)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_heading + QStringLiteral(": ") + m_access + QLatin1Char(' ') + m_read);
}

void PermissionPicture::setGranted(bool granted)
{
    if (m_granted == granted)
        return;
    m_granted = granted;
    update();
}

QSize PermissionPicture::sizeHint() const
{
    const QFontMetricsF title(Fonts::system(13 * m_scale, QFont::DemiBold));
    const QFontMetricsF body(Fonts::system(12.5 * m_scale));
    const qreal height = kPadY * 2 + title.height() + kLineGap + body.height() + kPopupPadY * 2;
    return {kWidth, int(std::ceil(height))};
}

void PermissionPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.fillPath(Shapes::rounded(box, 10), Palette::withOpacity(SystemColors::secondary(), 0.10));

    const QFont titleFont = Fonts::system(13 * m_scale, QFont::DemiBold);
    const QFont bodyFont = Fonts::system(12.5 * m_scale);
    const QFontMetricsF title(titleFont);
    const QFontMetricsF body(bodyFont);
    const qreal inner = box.width() - 2 * kPadX;

    // First line: the folder, then the tab the user is sent to.
    qreal y = kPadY;
    const qreal icon = title.height();
    Symbols::paint(p, QRectF(kPadX, y, icon, icon), QStringLiteral("folder.fill"), QBrush(SystemColors::accent()));
    const QString heading = title.elidedText(m_heading, Qt::ElideRight, inner * 0.45);
    const qreal headingWidth = title.horizontalAdvance(heading);
    p.setFont(titleFont);
    p.setPen(SystemColors::secondary());
    p.drawText(QRectF(box.width() - kPadX - headingWidth, y, headingWidth, title.height()),
               Qt::AlignRight | Qt::AlignVCenter, heading);
    p.setPen(SystemColors::primary());
    const qreal nameLeft = kPadX + icon + 6;
    const qreal nameWidth = box.width() - kPadX - headingWidth - 10 - nameLeft;
    p.drawText(QRectF(nameLeft, y, nameWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
               title.elidedText(m_folder, Qt::ElideMiddle, nameWidth));

    // Second line: the owner's access, as a pop-up button showing its choice.
    y += title.height() + kLineGap;
    const qreal rowHeight = body.height() + 2 * kPopupPadY;
    const QString access = body.elidedText(m_access, Qt::ElideRight, inner * 0.4);
    p.setFont(bodyFont);
    p.setPen(SystemColors::secondary());
    p.drawText(QRectF(kPadX, y, inner, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, access);
    const qreal chevron = body.height() * 0.8;
    const qreal popupMax = inner - body.horizontalAdvance(access) - 12;
    const QString choice =
        body.elidedText(m_granted ? m_read : m_none, Qt::ElideRight, popupMax - 2 * kPopupPadX - chevron - 6);
    const qreal popupWidth = body.horizontalAdvance(choice) + 2 * kPopupPadX + chevron + 6;
    const QRectF popup(box.width() - kPadX - popupWidth, y, popupWidth, rowHeight);
    const QColor tint = m_granted ? SystemColors::accent() : SystemColors::secondary();
    p.fillPath(Shapes::rounded(popup, 6), Palette::withOpacity(tint, m_granted ? 0.22 : 0.14));
    p.setPen(m_granted ? SystemColors::primary() : SystemColors::secondary());
    p.drawText(popup.adjusted(kPopupPadX, 0, -kPopupPadX - chevron - 6, 0), Qt::AlignLeft | Qt::AlignVCenter, choice);
    Symbols::paint(p, QRectF(popup.right() - kPopupPadX - chevron, popup.center().y() - chevron / 2, chevron, chevron),
                   QStringLiteral("chevron.up.chevron.down"), QBrush(SystemColors::secondary()));
}

} // namespace tidora
