// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/ConfirmViews.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/Callout.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SecondaryButton.h"
#include "ui/Plate.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace tidora::ConfirmViews {

namespace {

// The request's symbol, white on a blue-to-indigo tile.
class SymbolTile : public QWidget {
public:
    explicit SymbolTile(const QString& symbol, qreal points) : m_symbol(symbol), m_points(points) { setFixedSize(60, 60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, SystemColors::blue());
        gradient.setColorAt(1, SystemColors::indigo());
        p.fillPath(Shapes::rounded(box, 16), gradient);
        const qreal side = Symbols::side(m_points);
        Symbols::paint(p, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_symbol,
                       QBrush(Qt::white), Symbols::weightFor(QFont::DemiBold));
    }

private:
    QString m_symbol;
    qreal m_points;
};

// One line of a name, cut in the middle when it does not fit; the whole name is the tooltip.
class ElidedName : public QWidget {
public:
    ElidedName(const QString& text, const QFont& font) : m_text(text)
    {
        setFont(font);
        setToolTip(text);
        setAccessibleName(text);
        setFixedHeight(int(std::ceil(QFontMetricsF(font).height())));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QString text() const { return m_text; }
    QString shownText() const { return Fonts::elided(font(), m_text, width(), Qt::ElideMiddle); }
    QSize sizeHint() const override
    {
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))), height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(SystemColors::primary());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    }

private:
    QString m_text;
};

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Holds `icon` centred on the first line of text set in `font`, as a first-baseline alignment would.
QVBoxLayout* onFirstLine(QWidget* icon, const QFont& font)
{
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, std::max(0, int(std::lround((QFontMetricsF(font).height() - icon->height()) / 2))),
                               0, 0);
    holder->addWidget(icon);
    holder->addStretch();
    return holder;
}

// A symbol beside wrapping text.
QWidget* iconLine(const QString& symbol, const QColor& symbolColor, qreal symbolPoints, QLabel* text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addLayout(onFirstLine(new SymbolView(symbol, symbolPoints, symbolColor), text->font()));
    row->addWidget(text, 1);
    return line;
}

QHBoxLayout* buttonRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return row;
}

QVBoxLayout* column(QWidget* owner, int spacing, int margin = 0)
{
    auto* box = new QVBoxLayout(owner);
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(spacing);
    return box;
}

} // namespace

QList<Consequence> shownConsequences(const QList<Consequence>& consequences)
{
    QList<Consequence> shown;
    for (const Consequence& c : consequences) {
        if (c.risk == Risk::safe || c.text.isEmpty())
            continue;
        shown << c;
        if (shown.size() == 3)
            break;
    }
    return shown;
}

QString percent(double progress)
{
    return Fmt::percent(qint64(std::trunc(progress * 100)));
}

QString doneTitle(qint64 bytesMoved, int notMoved)
{
    if (notMoved == 0)
        return L("휴지통으로 옮겼어요");
    return bytesMoved > 0 ? L("일부만 옮겼어요") : L("옮기지 못했어요");
}

QWidget* header(const CleanRequest& request, qreal scale)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("header"));
    auto* box = column(view, 10);
    QWidget* picture = nullptr;
    if (request.icon) {
        auto* image = new QLabel;
        image->setFixedSize(64, 64);
        image->setScaledContents(true);
        image->setPixmap(Icons::of(*request.icon).pixmap(QSize(64, 64), 2.0));
        picture = image;
    } else {
        picture = new SymbolTile(request.symbol, 26 * scale);
    }
    picture->setObjectName(QStringLiteral("picture"));
    box->addWidget(picture, 0, Qt::AlignHCenter);
    auto* title = centred(Labels::make(request.title, bold(Fonts::title3()), SystemColors::primary(), true));
    title->setObjectName(QStringLiteral("title"));
    box->addWidget(title);
    auto* message = centred(Labels::make(request.message, Fonts::system(13.5 * scale), SystemColors::secondary(), true));
    message->setObjectName(QStringLiteral("message"));
    box->addWidget(message);
    return view;
}

QWidget* consequenceBox(const QList<Consequence>& consequences, qreal scale)
{
    const QList<Consequence> shown = shownConsequences(consequences);
    if (shown.isEmpty())
        return nullptr;
    auto* plate = new Plate(Palette::withOpacity(Palette::amber(), 0.10), 12);
    plate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    plate->setObjectName(QStringLiteral("consequences"));
    auto* box = column(plate, 6, 12);
    for (const Consequence& c : shown) {
        auto* text = Labels::make(c.text, Fonts::system(13 * scale), SystemColors::primary(), true);
        QWidget* line = iconLine(QStringLiteral("exclamationmark.triangle.fill"),
                                 c.risk == Risk::danger ? Palette::rose() : Palette::amber(), 13 * scale, text);
        line->setObjectName(QStringLiteral("consequence"));
        line->setProperty("consequenceId", c.id);
        box->addWidget(line);
    }
    return plate;
}

QWidget* confirmView(const CleanRequest& request, qreal scale, std::function<void()> onCancel,
                     std::function<void()> onConfirm)
{
    auto* view = new QWidget;
    auto* box = column(view, 16);
    box->addWidget(header(request, scale));
    if (QWidget* warnings = consequenceBox(request.consequences, scale))
        box->addWidget(warnings);

    auto* noteText = Labels::make(QString(), Fonts::system(13 * scale), SystemColors::secondary(), true);
    noteText->setTextFormat(Qt::RichText);
    noteText->setText(Labels::boldMarkup(L("휴지통을 비우기 전까지는 **정리 이력**에서 되돌릴 수 있어요.")));
    QWidget* note = iconLine(QStringLiteral("arrow.uturn.backward"), SystemColors::secondary(), 13 * scale, noteText);
    note->setObjectName(QStringLiteral("undoNote"));
    box->addWidget(note);

    auto* row = buttonRow();
    auto* cancel = new SecondaryButton(L("취소"), 36, true);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* confirm = new GradientButton(request.confirmLabel, ButtonTone::destructive, 36, true);
    confirm->setObjectName(QStringLiteral("confirm"));
    confirm->setSymbol(QStringLiteral("trash"));
    QObject::connect(cancel, &QAbstractButton::clicked, view, [onCancel] { onCancel(); });
    QObject::connect(confirm, &QAbstractButton::clicked, view, [onConfirm] { onConfirm(); });
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    box->addLayout(row);
    return view;
}

QWidget* failureList(const QList<CleanRun::Failure>& failures, qreal scale)
{
    auto* plate = new Plate(Palette::withOpacity(SystemColors::secondary(), 0.08), 14);
    plate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    plate->setObjectName(QStringLiteral("failures"));
    auto* box = column(plate, 6, 12);
    const QFont nameFont = Fonts::system(13.5 * scale, QFont::Medium);
    for (qsizetype i = 0; i < std::min<qsizetype>(failuresShown, failures.size()); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("failure"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addLayout(onFirstLine(new SymbolView(QStringLiteral("xmark.circle.fill"), 13, Palette::rose()), nameFont));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = new ElidedName(failures[i].name, nameFont);
        name->setObjectName(QStringLiteral("failureName"));
        texts->addWidget(name);
        auto* reason = Labels::make(failures[i].reason, Fonts::system(12.5 * scale), SystemColors::secondary(), true);
        reason->setObjectName(QStringLiteral("failureReason"));
        texts->addWidget(reason);
        line->addLayout(texts, 1);
        box->addWidget(row);
    }
    if (failures.size() > failuresShown) {
        auto* more = Labels::make(L("외 %1$@개", Count(failures.size() - failuresShown)),
                                  Fonts::system(12.5 * scale), SystemColors::secondary());
        more->setObjectName(QStringLiteral("failureOverflow"));
        box->addWidget(more);
    }
    return plate;
}

QWidget* doneView(qint64 bytesMoved, int notMoved, const QList<CleanRun::Failure>& failures, bool permissionDenied,
                  qreal scale, std::function<void()> onOpenSettings, std::function<void()> onOk)
{
    auto* view = new QWidget;
    auto* box = column(view, 12);
    const bool allMoved = notMoved == 0;
    auto* icon = new SymbolView(allMoved ? QStringLiteral("checkmark.circle.fill")
                                         : QStringLiteral("exclamationmark.circle.fill"),
                                56 * scale, allMoved ? Palette::mint() : Palette::amber());
    icon->setObjectName(QStringLiteral("doneIcon"));
    box->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = centred(Labels::make(doneTitle(bytesMoved, notMoved), bold(Fonts::title3()), SystemColors::primary(), true));
    title->setObjectName(QStringLiteral("doneTitle"));
    box->addWidget(title);

    if (allMoved) {
        auto* size = centred(Labels::make(L("%1$@를 휴지통으로 옮겼어요", Fmt::size(bytesMoved)), Fonts::body(),
                                          SystemColors::secondary(), true));
        size->setObjectName(QStringLiteral("doneSize"));
        box->addWidget(size);
        auto* note = centred(Labels::make(L("휴지통을 비우면 그만큼 공간이 늘어나요."), Fonts::system(12.5 * scale),
                                          SystemColors::tertiary(), true));
        note->setObjectName(QStringLiteral("doneNote"));
        box->addWidget(note);
        return view;
    }

    box->addWidget(failureList(failures, scale));
    if (permissionDenied) {
        auto* hint = new Callout(Callout::Tone::info, QStringLiteral("lock"),
                                 L("**시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근**에서 Tidora를 켜면 옮길 수 있어요. 켠 뒤 다시 시도해 주세요."));
        hint->setObjectName(QStringLiteral("permissionHint"));
        box->addWidget(hint);
    }
    auto* row = buttonRow();
    if (permissionDenied) {
        auto* settings = new SecondaryButton(L("시스템 설정 열기"), 36, true);
        settings->setObjectName(QStringLiteral("openSettings"));
        QObject::connect(settings, &QAbstractButton::clicked, view, [onOpenSettings] { onOpenSettings(); });
        row->addWidget(settings, 1);
    }
    auto* ok = new GradientButton(L("확인"), ButtonTone::primary, 36, true);
    ok->setObjectName(QStringLiteral("ok"));
    QObject::connect(ok, &QAbstractButton::clicked, view, [onOk] { onOk(); });
    row->addWidget(ok, 1);
    box->addLayout(row);
    return view;
}

QWidget* failedView(const QString& message, qreal scale, std::function<void()> onClose)
{
    auto* view = new QWidget;
    auto* box = column(view, 14);
    box->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 44 * scale, Palette::amber()), 0,
                   Qt::AlignHCenter);
    auto* text = centred(Labels::make(message, Fonts::body(), SystemColors::primary(), true));
    text->setObjectName(QStringLiteral("failedMessage"));
    box->addWidget(text);
    auto* close = new GlassButton(L("닫기"));
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(close, &QAbstractButton::clicked, view, [onClose] { onClose(); });
    box->addWidget(close, 0, Qt::AlignHCenter);
    return view;
}

} // namespace tidora::ConfirmViews
