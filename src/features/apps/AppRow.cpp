// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppRow.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/MeasuringDots.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

namespace tidora {

namespace {

// The last-used line: the whole label where it fits, else its date alone, so a long language never
// cuts into the date. Cutting the label's middle could still reach the digits.
class AppRowLastUsedLine final : public ElidedLabel {
public:
    using ElidedLabel::ElidedLabel;

    void setParts(const QString& whole, const QString& date)
    {
        m_whole = whole;
        m_date = date;
        choose();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ElidedLabel::resizeEvent(event);
        choose();
    }

private:
    void choose()
    {
        const bool fits = QFontMetricsF(font()).horizontalAdvance(m_whole) <= width();
        setText(fits || m_date.isEmpty() ? m_whole : m_date);
        setToolTip(m_whole);
        setAccessibleName(m_whole);
    }

    QString m_whole;
    QString m_date;
};

} // namespace

AppRow::AppRow(const InstalledApp& app, QWidget* parent) : RowContainer(nullptr, false, parent), m_app(app)
{
    const qreal scale = Fonts::textScale();
    setCursor(Qt::PointingHandCursor);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* icon = new QLabel;
    icon->setFixedSize(34, 34);
    icon->setPixmap(Icons::of(app.url).pixmap(QSize(34, 34)));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new ElidedLabel(QString(), Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    m_name->setElideMode(Qt::ElideRight);
    names->addWidget(m_name);
    m_lastUsed = new AppRowLastUsedLine(QString(), Fonts::system(12.5 * scale), SystemColors::secondary());
    m_lastUsed->setElideMode(Qt::ElideRight);
    names->addWidget(m_lastUsed);
    row->addLayout(names, 1);

    m_size = Labels::make(QString(), Fonts::system(12.5 * scale, QFont::DemiBold), SystemColors::secondary());
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size, 0, Qt::AlignVCenter);
    m_dots = new MeasuringDots;
    row->addWidget(m_dots, 0, Qt::AlignVCenter);

    setContent(content);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT chosen(m_app.url); });
    update(app);
}

void AppRow::update(const InstalledApp& app)
{
    m_app = app;
    m_name->setText(app.name);
    const QString ago = Fmt::ago(app.lastUsed);
    static_cast<AppRowLastUsedLine*>(m_lastUsed)->setParts(L("마지막 사용 · %1$@", ago), ago);
    m_size->setText(app.size ? Fmt::size(*app.size) : QString());
    m_size->setVisible(app.size.has_value());
    m_dots->setVisible(!app.size.has_value());
}

} // namespace tidora
